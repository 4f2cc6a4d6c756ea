// The SVG drawing context writes its file whole or not at all.

#include "platform/draw/CSvgDC.h"
#include "platform/draw/CPen.h"
#include "platform/draw/GdiConstants.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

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

TEST(CSvgDC, KnowsItsNames) {
    for (const char* name : {"a.svg", "/x/B.SVG", "c.Svg"}) {
        EXPECT_TRUE(CSvgDC::IsSvgName(CString::FromUtf8(name))) << name;
    }
    for (const char* name : {"svg", "a.svgz", "a.png", "/x.svg/a", ""}) {
        EXPECT_FALSE(CSvgDC::IsSvgName(CString::FromUtf8(name))) << name;
    }
}

} // namespace
