// The drawing core on its own, in a program that links no Qt: pictures, a
// memory context drawing into a bitmap, the system brush without a desktop,
// and a picture written to a file and read back.

#include "platform/core/CString.h"
#include "platform/draw/CBitmap.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/CDC.h"
#include "platform/draw/CPen.h"
#include "platform/draw/GdiConstants.h"
#include "platform/draw/PictureFile.h"
#include "platform/draw/PixelBuffer.h"
#include "platform/draw/PngText.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Defined here as an Rgb32 because the constants in DrawingCanvas.h are Qt colours, and this
// program links no Qt.
constexpr Rgb32 kPaper = MakeRgb32(250, 240, 230);

TEST(PixelBuffer, CopiesShareThePixelsAndCopyMakesAPictureOfItsOwn) {
    PixelBuffer picture(3, 2);
    ASSERT_FALSE(picture.IsNull());
    // The stride counts bytes: 3 pixels of 4 bytes each make 12.
    EXPECT_EQ(picture.Stride(), 12);
    picture.Fill(kPaper);
    const PixelBuffer shared = picture;
    const PixelBuffer own = picture.Copy();
    // Written after both copies were taken. The plain copy sees the new colour, while the one from
    // Copy keeps the paper.
    picture.SetPixel(2, 1, MakeRgb32(1, 2, 3));
    EXPECT_EQ(shared.Pixel(2, 1), MakeRgb32(1, 2, 3));
    EXPECT_EQ(own.Pixel(2, 1), kPaper);
    EXPECT_EQ(shared, picture);
    EXPECT_FALSE(own == picture);
    EXPECT_NE(own.Bits(), picture.Bits());
}

// A side of zero or less makes a null picture instead of an error. The rest checks pictures laid
// over memory they do not own.
TEST(PixelBuffer, IsNullForNoSideAndTakesRowsAtTheirStride) {
    EXPECT_TRUE(PixelBuffer().IsNull());
    EXPECT_TRUE(PixelBuffer(0, 4).IsNull());
    EXPECT_TRUE(PixelBuffer(4, -1).IsNull());
    // Two pictures of 2 x 2 over rows of 3 words: the third word is no pixel.
    Rgb32 words[6] = {1, 2, 99, 3, 4, 98};
    Rgb32 others[6] = {1, 2, 0, 3, 4, 0};
    const PixelBuffer a = PixelBuffer::Over(words, 2, 2, 3 * sizeof(Rgb32));
    const PixelBuffer b = PixelBuffer::Over(others, 2, 2, 3 * sizeof(Rgb32));
    EXPECT_EQ(a.Pixel(0, 1), 3u);
    // Equality looks at pixels only: the unused words 99 and 98 against 0 and 0 make no
    // difference.
    EXPECT_EQ(a, b);
    // Copy packs the rows, so the stride falls from 12 bytes to 8 while the pixels stay equal.
    EXPECT_EQ(a.Copy().Stride(), 2 * static_cast<std::ptrdiff_t>(sizeof(Rgb32)));
    EXPECT_EQ(a.Copy(), a);
    // Pixel (1, 1) is word 1 * 3 + 1 = 4 of the array. The write reaches it although the
    // PixelBuffer is const, since const guards the handle and not the pixels.
    a.SetPixel(1, 1, 7);
    EXPECT_EQ(words[4], 7u);
    // The same rows, one of them fewer.
    EXPECT_FALSE(PixelBuffer::Over(words, 2, 1, 3 * sizeof(Rgb32)) == a);
}

TEST(DrawingCore, DrawsIntoABitmapAndWritesItWithoutAWindowSystem) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 4, 3));
    CBitmap* old = dc.SelectObject(&bitmap);
    // Without a desktop the window's colour is white.
    dc.FillRect(CRect(0, 0, 4, 3), GetSysColorBrush(COLOR_WINDOW));
    CPen pen(PS_SOLID, 1, RGB(10, 20, 30));
    CPen* oldPen = dc.SelectObject(&pen);
    dc.MoveTo(0, 1);
    dc.LineTo(3, 1);
    // The old pen and bitmap go back in before the picture is read; what was drawn stays in the
    // bitmap.
    dc.SelectObject(oldPen);
    dc.SelectObject(old);

    const PixelBuffer& picture = bitmap.GetImage();
    EXPECT_EQ(picture.Pixel(0, 0), MakeRgb32(255, 255, 255));
    EXPECT_EQ(picture.Pixel(2, 1), MakeRgb32(10, 20, 30));
    EXPECT_EQ(picture.Pixel(3, 1), MakeRgb32(255, 255, 255)) << "the end pixel is left out";

    const std::string path = TestFilePath(".ppm");
    CString reason;
    ASSERT_TRUE(
        PictureFile::Save(picture, CString::FromUtf8(path), PictureFile::Format::ppm, reason))
        << reason.ToUtf8();
    // A binary PPM is this text header followed by three bytes a pixel, row after row without
    // padding: 11 bytes of header and 4 * 3 * 3 = 36 of colour.
    std::string expected = "P6\n4 3\n255\n";
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Rgb32 c = picture.Pixel(x, y);
            expected += {static_cast<char>(RedOf(c)), static_cast<char>(GreenOf(c)),
                         static_cast<char>(BlueOf(c))};
        }
    }
    EXPECT_EQ(ReadFile(path), expected);
}

TEST(PngText, ReadsTheTextOfEachChunkKindUnderItsKey) {
    PixelBuffer picture(3, 2);
    picture.Fill(kPaper);
    const std::string longText(300, 'x');
    // The texts vary in length and in characters: plain ASCII, 300 letters, a check mark outside
    // Latin-1, and a long text with an accent. PNG has separate chunk kinds for plain, compressed
    // and UTF-8 text.
    for (const std::string& text :
         {std::string("{\"a\": 1}"), longText, std::string("caf\u00e9 \u2713"),
          std::string("\u00e9") + longText}) {
        SCOPED_TRACE(text.substr(0, 20));
        const std::string path = TestFilePath(".png");
        CString reason;
        ASSERT_TRUE(PictureFile::Save(picture, CString::FromUtf8(path), PictureFile::Format::png,
                                      reason, "Key", text))
            << reason.ToUtf8();
        EXPECT_EQ(PngText::Read(path, "Key"), text);
        // A key that is not in the file gives an empty text, the same answer as for a file that
        // cannot be used.
        EXPECT_EQ(PngText::Read(path, "Other"), "");
    }
    const std::string notPng = TestFilePath(".txt");
    // The eight bytes of the PNG signature are right but no chunk follows, so the reader has to
    // stop by itself.
    WriteFile(notPng, "\x89PNG\r\n\x1a\nbut nothing after");
    EXPECT_EQ(PngText::Read(notPng, "Key"), "");
    EXPECT_EQ(PngText::Read(TestFilePath(".none"), "Key"), "");
}

// What this program has mapped: no library of Qt's is among it.
TEST(DrawingCore, RunsWithoutALibraryOfQt) {
    // Linux lists the files mapped into the process here. On a system without this file the
    // assertion below fails, so the test cannot pass without having looked.
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.is_open());
    std::string line;
    while (std::getline(maps, line)) {
        EXPECT_EQ(line.find("libQt"), std::string::npos) << line;
    }
}

} // namespace
