// The SVG drawing context writes its file whole or not at all, as it draws,
// in the text kept below.

#include "platform/draw/CSvgDC.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/CPen.h"
#include "platform/draw/GdiConstants.h"
#include "platform/draw/SvgWriter.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The picture of WritesWhatIsDrawnAsTheseStrokes, to the byte.
const char* const kExpectedStrokes = R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="2.64583mm" height="1.32292mm"
 viewBox="0 0 20 10"
 xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny">
<title>a &amp; &lt;b&gt;</title>
<g fill="#ffffff" stroke="none">
<rect x="0" y="0" width="20" height="10"/>
</g>
<g fill="none" stroke="#000000" stroke-width="1" stroke-linecap="butt" stroke-linejoin="miter" stroke-miterlimit="2">
<rect x="1.5" y="1.5" width="17" height="7"/>
</g>
<g fill="none" stroke="#ff0000" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">
<path d="M1,1 L6,1 L10,6 M-2,2 L-3,3"/>
</g>
<g fill="none" stroke="#000080" stroke-dasharray="3,7" stroke-width="3" stroke-linecap="round" stroke-linejoin="round">
<path d="M-2.5,3.5 L3.5,2.5"/>
</g>
<g fill="none" stroke="#0123ab" stroke-dasharray="6,4" stroke-width="1" stroke-linecap="butt" stroke-linejoin="round">
<path d="M3.5,2.5 L-1999999999.5,2.5"/>
</g>
<g fill="none" stroke="#000000" stroke-width="4" stroke-linecap="round" stroke-linejoin="round">
<path d="M2,2 L5,2 L5,4 L2,4 L2,2"/>
</g>
</svg>
)";

// Many lines, so that the text is far beyond the limit below.
void DrawLines(CDC& dc) {
    CPen pen(PS_SOLID, 3, RGB(255, 0, 0));
    dc.SelectObject(&pen);
    for (int i = 0; i < 2000; ++i) {
        dc.MoveTo(i % 300, i % 200);
        dc.LineTo(299 - i % 300, 199 - i % 200);
    }
    dc.SelectStockObject(BLACK_PEN);
}

TEST(CSvgDC, AFailedWriteKeepsTheOldFile) {
    const std::string path = WriteTestFile("old picture", ".svg");
    CSvgDC dc;
    CString reason;
    ASSERT_TRUE(dc.Create(CString::FromUtf8(path), CSize(300, 200), L"lines", reason));
    DrawLines(dc);
    {
        const FileSizeLimit limit(4096);
        EXPECT_FALSE(dc.Close(reason));
    }
    EXPECT_EQ(reason, CString(L"File too large"));
    EXPECT_EQ(ReadFile(path), "old picture");

    ASSERT_TRUE(dc.Create(CString::FromUtf8(path), CSize(300, 200), L"lines", reason));
    DrawLines(dc);
    ASSERT_TRUE(dc.Close(reason)) << reason.ToUtf8();
    EXPECT_EQ(ReadFile(path).rfind("<?xml", 0), 0u);
    EXPECT_FALSE(dc.IsValid()) << "closed";
}

TEST(CSvgDC, RefusesWhatIsNoRegularFileAndAPictureGivenUp) {
    const std::string folder = TestFilePath(".d.svg");
    std::filesystem::create_directories(folder);
    CSvgDC dc;
    CString reason;
    EXPECT_FALSE(dc.Create(CString::FromUtf8(folder), CSize(10, 10), L"", reason));
    EXPECT_EQ(reason, CString(L"it is a directory"));

    const std::string path = WriteTestFile("old", ".svg");
    ASSERT_TRUE(dc.Create(CString::FromUtf8(path), CSize(10, 10), L"", reason));
    DrawLines(dc);
    dc.Abort();
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_FALSE(dc.Close(reason));
}

// Every kind of thing a picture draws, and the text that must come of it:
// pixel centres for odd widths, corners for even ones, halves and negative
// coordinates exact, one group for a run of the same style, segments of no
// length left out, a dashed pen's dashes sharing their round ends.
TEST(CSvgDC, WritesWhatIsDrawnAsTheseStrokes) {
    const std::string path = TestFilePath(".svg");
    CSvgDC dc;
    CString reason;
    ASSERT_TRUE(
        dc.Create(CString::FromUtf8(path), CSize(20, 10), L"a & <b>", reason, CSize(10, 5)));
    CBrush white(RGB(255, 255, 255));
    dc.FillRect(CRect(0, 0, 20, 10), &white);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(1, 1, 19, 9);
    CPen red(PS_SOLID, 2, RGB(255, 0, 0));
    dc.SelectObject(&red);
    dc.SetViewportOrg(1, -2);
    const CPoint points[] = {{0, 3}, {5, 3}, {5, 3}, {9, 8}, {2, 2}, {4, 4}, {4, 4}};
    const DWORD counts[] = {4, 1, 2};
    dc.PolyPolyline(points, counts, 3);
    dc.MoveTo(-3, 4);
    dc.LineTo(-3, 4);
    dc.LineTo(-4, 5);
    CPen dashed(PS_DASH, 3, RGB(0, 0, 0x80));
    dc.SelectObject(&dashed);
    dc.LineTo(2, 4);
    CPen thin(PS_DASH, 0, RGB(1, 0x23, 0xAB));
    dc.SelectObject(&thin);
    dc.LineTo(-2000000001, 4);
    CPen wide(PS_SOLID, 4, RGB(0, 0, 0));
    dc.SelectObject(&wide);
    dc.SetViewportOrg(0, 0);
    dc.Rectangle(2, 2, 6, 5);
    dc.SelectStockObject(BLACK_PEN);
    ASSERT_TRUE(dc.Close(reason)) << reason.ToUtf8();
    EXPECT_EQ(ReadFile(path), kExpectedStrokes);
}

// The lines go to the file as they are drawn: a file-size limit that holds
// only while drawing fails the picture, and the failure is kept until Close,
// which says why and leaves nothing in the folder.
TEST(CSvgDC, WritesAsItDrawsAndAFailurePartWayLeavesNothing) {
    const std::string folder = TestFilePath(".d");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/new.svg";
    CSvgDC dc;
    CString reason;
    ASSERT_TRUE(dc.Create(CString::FromUtf8(path), CSize(300, 200), L"lines", reason));
    {
        const FileSizeLimit limit(64 * 1024);
        for (int k = 0; k < 10; ++k) {
            DrawLines(dc);
        }
    }
    EXPECT_FALSE(dc.Close(reason));
    EXPECT_EQ(reason, CString(L"File too large"));
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    ASSERT_TRUE(dc.Create(CString::FromUtf8(path), CSize(300, 200), L"lines", reason));
    for (int k = 0; k < 10; ++k) {
        DrawLines(dc);
    }
    ASSERT_TRUE(dc.Close(reason)) << reason.ToUtf8();
    EXPECT_GT(std::filesystem::file_size(path), 64u * 1024);
}

// One call of many polylines is split into paths that XML readers take, at
// the polylines' ends, with every segment kept.
TEST(CSvgDC, SplitsALongPathBetweenItsPolylines) {
    const std::string path = TestFilePath(".svg");
    CSvgDC dc;
    CString reason;
    ASSERT_TRUE(dc.Create(CString::FromUtf8(path), CSize(3000, 3000), L"", reason));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    dc.SelectObject(&pen);
    std::vector<CPoint> points;
    std::vector<DWORD> counts;
    for (int k = 0; k < 20000; ++k) {
        points.insert(points.end(), {CPoint(k % 2999, k / 7), CPoint(k % 2999 + 1, k / 7 + 1),
                                     CPoint(k % 2999 + 1, k / 7)});
        counts.push_back(3);
    }
    dc.PolyPolyline(points.data(), counts.data(), static_cast<int>(counts.size()));
    dc.SelectStockObject(BLACK_PEN);
    ASSERT_TRUE(dc.Close(reason)) << reason.ToUtf8();
    const std::string text = ReadFile(path);
    std::size_t paths = 0;
    std::size_t moves = 0;
    std::size_t lines = 0;
    for (std::size_t at = text.find("<path d=\""); at != std::string::npos;
         at = text.find("<path d=\"", at + 1)) {
        const std::size_t end = text.find('"', at + 9);
        ASSERT_NE(end, std::string::npos);
        const std::string d = text.substr(at + 9, end - at - 9);
        EXPECT_LE(d.size(), 40u * 1024);
        EXPECT_EQ(d[0], 'M') << "a path starts with a polyline";
        moves += static_cast<std::size_t>(std::count(d.begin(), d.end(), 'M'));
        lines += static_cast<std::size_t>(std::count(d.begin(), d.end(), 'L'));
        ++paths;
    }
    EXPECT_GT(paths, 1u);
    EXPECT_EQ(moves, 20000u);
    EXPECT_EQ(lines, 40000u);
}

// A title shows any name as XML character data, as every message shows it.
TEST(SvgWriter, WritesAnyTextAsXmlCharacterData) {
    const struct {
        const char* text;
        const char* xml;
    } cases[] = {
        {"Tom & Jerry", "Tom &amp; Jerry"},
        {"<a>\"'&amp;", "&lt;a&gt;&quot;'&amp;amp;"},
        {"x]]>y", "x]]&gt;y"},
        {"\x01\t\n\r\x1f\x7f", "\\x01\t\n\r\\x1f\x7f"},
        {"sc\xe8ne", "sc\\xe8ne"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"no\xef\xbf\xbe\xef\xbf\xbfn", "no\xef\xbf\xbd\xef\xbf\xbdn"},
        {"\xef\xbf\xbd\xef\xbf", "\xef\xbf\xbd\\xef\\xbf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SvgWriter::XmlText(CString::FromUtf8(c.text)), c.xml) << c.text;
    }
}

// Another XML reader than the tests' own (Python's, on expat) takes the
// file, its title with every character above in it.
TEST(CSvgDC, TheFileIsReadByAnotherXmlReader) {
    const std::string path = TestFilePath(".svg");
    CSvgDC dc;
    CString reason;
    const char* title = "<&>\"' \x01 \xe8 \xef\xbf\xbf \xc3\xa9 ]]>";
    ASSERT_TRUE(
        dc.Create(CString::FromUtf8(path), CSize(300, 200), CString::FromUtf8(title), reason));
    DrawLines(dc);
    ASSERT_TRUE(dc.Close(reason)) << reason.ToUtf8();
    // Python writes the title's characters in UTF-8 whatever the locale.
    const std::string command =
        "python3 -c 'import sys, xml.etree.ElementTree as t; r = t.parse(sys.argv[1]).getroot(); "
        "print(r.tag, r.get(\"viewBox\"), len(r.findall(\".//{*}path\")), flush=True); "
        "sys.stdout.buffer.write(r.find(\"{*}title\").text.encode())' '" +
        path + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    EXPECT_EQ(::pclose(pipe), 0) << out;
    EXPECT_EQ(out, "{http://www.w3.org/2000/svg}svg 0 0 300 200 2\n"
                   "<&>\"' \\x01 \\xe8 \xef\xbf\xbd \xc3\xa9 ]]>");
}

TEST(CSvgDC, KnowsItsNames) {
    for (const char* name : {"a.svg", "/x/B.SVG", "c.Svg"}) {
        EXPECT_TRUE(CSvgDC::IsSvgName(CString::FromUtf8(name))) << name;
    }
    for (const char* name : {"svg", "a.svgz", "a.png", "/x.svg/a", ""}) {
        EXPECT_FALSE(CSvgDC::IsSvgName(CString::FromUtf8(name))) << name;
    }
}

} // namespace
