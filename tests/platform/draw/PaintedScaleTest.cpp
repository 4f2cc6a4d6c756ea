// Pictures with alpha scaled by no more than half, or grown, against Qt's
// painting of them (QImage::scaled of an ARGB32 image, which Qt paints
// rather than smooth-scales there): every bit of every pixel.

#include "platform/draw/PaintedScale.h"
#include "platform/draw/PaintedSpans.h"
#include "platform/draw/QtPixels.h"

#include <QImage>

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace {

PixelBuffer QtPainted(const PixelBuffer& picture, int width, int height) {
    return QtPixels::CopyOf(QtPixels::Image(picture).scaled(width, height, Qt::IgnoreAspectRatio,
                                                            Qt::SmoothTransformation));
}

enum class Alpha { kRandom, kClearOrWhole, kWhole, kNone, kFew };

PixelBuffer RandomPicture(int width, int height, Alpha alpha, unsigned seed) {
    PixelBuffer picture(width, height);
    picture.SetAlpha(true);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb32 word = static_cast<Rgb32>(random());
            switch (alpha) {
            case Alpha::kRandom:
                break;
            case Alpha::kClearOrWhole:
                word = (word & 0x1000000u) != 0 ? word | 0xFF000000u : word & 0xFFFFFFu;
                break;
            case Alpha::kWhole:
                word |= 0xFF000000u;
                break;
            case Alpha::kNone:
                word &= 0xFFFFFFu;
                break;
            case Alpha::kFew:
                word = (word & 0x7000000u) != 0 ? word | 0xFF000000u : word;
                break;
            }
            picture.SetPixel(x, y, word);
        }
    }
    return picture;
}

std::string Difference(const PixelBuffer& ours, const PixelBuffer& qt) {
    std::ostringstream out;
    if (ours.Width() != qt.Width() || ours.Height() != qt.Height()) {
        out << "size " << ours.Width() << " x " << ours.Height() << ", Qt's " << qt.Width() << " x "
            << qt.Height();
        return out.str();
    }
    int count = 0;
    for (int y = 0; y < qt.Height(); ++y) {
        for (int x = 0; x < qt.Width(); ++x) {
            if (ours.Pixel(x, y) != qt.Pixel(x, y)) {
                if (count++ < 3) {
                    out << "pixel " << std::dec << x << ", " << y << ": " << std::hex
                        << ours.Pixel(x, y) << ", Qt's " << qt.Pixel(x, y) << "; ";
                }
            }
        }
    }
    if (count != 0) {
        out << std::dec << count << " differ";
    }
    return out.str();
}

struct Case {
    int fromWidth;
    int fromHeight;
    int toWidth;
    int toHeight;
};

// Each side shrunk by no more than half, kept, or grown: sides of one
// pixel, odd ones, the exact half, a pixel more, rows longer than the
// engine's buffers, pictures just under 2^20 pixels.
const Case kCases[] = {
    {1, 1, 1, 2},
    {1, 1, 2, 2},
    {1, 1, 7, 3},
    {1, 1, 255, 200},
    {2, 2, 1, 1},
    {2, 3, 1, 2},
    {3, 2, 2, 1},
    {5, 5, 3, 3},
    {5, 5, 4, 4},
    {7, 1, 4, 1},
    {1, 7, 1, 4},
    {17, 9, 9, 5},
    {9, 17, 5, 9},
    {64, 48, 32, 24},
    {64, 48, 33, 24},
    {64, 48, 65, 49},
    {640, 480, 320, 240},
    {640, 480, 480, 360},
    {640, 480, 641, 480},
    {641, 479, 321, 240},
    {333, 777, 171, 399},
    {100, 3, 150, 4},
    {3, 100, 2, 51},
    {255, 1, 128, 1},
    {1024, 1023, 512, 512},
    {1023, 1024, 1000, 1000},
    {2100, 3, 1500, 2},
    {3, 2100, 2, 1500},
    {640, 480, 1000, 750},
    {10, 10, 2550, 2550},
    {4100, 7, 4200, 8},
    {1, 3000, 1, 1500},
    // The last column or row covered by 254/255 (the engine's rounding),
    // the spans of a row split between its batches and threads.
    {47, 1, 24, 1},
    {47, 2, 48, 2},
    {47, 136, 48, 138},
    {47, 700, 48, 715},
    {2115, 3, 2116, 4},
    {3, 43, 4, 57},
};

TEST(PaintedScale, GivesQtsPaintedPixels) {
    unsigned seed = 1;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.fromWidth) + " x " + std::to_string(c.fromHeight) + " to " +
                     std::to_string(c.toWidth) + " x " + std::to_string(c.toHeight));
        ASSERT_TRUE(
            PaintedScale::Paints(CSize(c.fromWidth, c.fromHeight), CSize(c.toWidth, c.toHeight)));
        for (const Alpha alpha :
             {Alpha::kRandom, Alpha::kClearOrWhole, Alpha::kWhole, Alpha::kNone, Alpha::kFew}) {
            PixelBuffer picture = RandomPicture(c.fromWidth, c.fromHeight, alpha, ++seed);
            picture.SetDotsPerMetre(7560, 3780);
            const PixelBuffer ours = PaintedScale::Scaled(picture, c.toWidth, c.toHeight);
            const PixelBuffer qt = QtPainted(picture, c.toWidth, c.toHeight);
            ASSERT_EQ(Difference(ours, qt), "") << "alpha " << static_cast<int>(alpha);
            EXPECT_TRUE(ours.HasAlpha());
            EXPECT_EQ(ours.DotsPerMetreX(), qt.DotsPerMetreX());
            EXPECT_EQ(ours.DotsPerMetreY(), qt.DotsPerMetreY());
        }
    }
}

// Grown 256 times or more, the engine leaves its fixed-point sampling; such
// a picture is not painted here.
TEST(PaintedScale, LeavesAPictureGrownBeyondTheFixedPointsRange) {
    for (const Case& c :
         {Case{1, 1, 256, 256}, Case{1, 1, 300, 2}, Case{2, 1, 2, 600}, Case{10, 10, 2700, 2700}}) {
        const CSize from(c.fromWidth, c.fromHeight);
        EXPECT_FALSE(PaintedScale::Paints(from, CSize(c.toWidth, c.toHeight)));
        EXPECT_TRUE(
            PaintedScale::Scaled(RandomPicture(c.fromWidth, c.fromHeight, Alpha::kRandom, 9),
                                 c.toWidth, c.toHeight)
                .IsNull());
    }
    EXPECT_TRUE(PaintedScale::Paints(CSize(1, 1), CSize(255, 255)));
}

} // namespace
