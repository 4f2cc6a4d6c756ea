// The thumbnails of our own scaler against Qt's smooth scaling as the window
// program calls it: the same size, resolution, alpha and every bit of every
// pixel, for pictures with and without alpha, grown and shrunk, odd sides and
// sides of one pixel.

#include "platform/draw/SmoothScale.h"
#include "platform/draw/PaintedScale.h"
#include "platform/draw/PremultipliedAlpha.h"
#include "platform/draw/QtPixels.h"
#include "platform/draw/ThumbnailFit.h"
#include "tests/platform/draw/PixelDifference.h"

#include <QImage>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// What the window program's thumbnail is.
PixelBuffer QtThumbnail(const PixelBuffer& picture, int box) {
    PixelBuffer thumbnail = QtPixels::CopyOf(
        QtPixels::Image(picture).scaled(box, box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    thumbnail.SetDotsPerMetre(3780, 3780);
    return thumbnail;
}

// Random words; with alpha, random alpha too, or only 0 and 255 as a picture
// without its background has.
PixelBuffer RandomPicture(int width, int height, bool alpha, bool clearOnly, unsigned seed) {
    PixelBuffer picture(width, height);
    picture.SetDotsPerMetre(7560, 7560);
    picture.SetAlpha(alpha);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb32 word = static_cast<Rgb32>(random());
            if (!alpha) {
                word |= 0xFF000000u;
            } else if (clearOnly) {
                word = (word & 0x1000000u) != 0 ? word | 0xFF000000u : word & 0xFFFFFFu;
            }
            picture.SetPixel(x, y, word);
        }
    }
    return picture;
}

struct Sizes {
    int width;
    int height;
};

const Sizes kPictures[] = {{1, 1},   {1, 7},     {7, 1},     {2, 3},     {3, 2},      {5, 5},
                           {17, 9},  {9, 17},    {64, 48},   {100, 3},   {3, 100},    {255, 1},
                           {1, 255}, {640, 480}, {641, 479}, {333, 777}, {1025, 1023}};
const int kBoxes[] = {1, 2, 3, 5, 16, 31, 96, 128, 256, 319, 320, 479, 640, 1000};

TEST(ThumbnailFit, GivesQtsScaledPixels) {
    unsigned seed = 1;
    for (const Sizes& size : kPictures) {
        for (const bool alpha : {false, true}) {
            const PixelBuffer picture =
                RandomPicture(size.width, size.height, alpha, false, seed++);
            for (const int box : kBoxes) {
                const CSize from(size.width, size.height);
                const PixelBuffer ours = ThumbnailFit::Fit(picture, box);
                if (!ThumbnailFit::Fits(from, box, alpha)) {
                    // Only a picture with alpha that Qt paints, on a processor
                    // where PaintedScale cannot, is left to Qt's painting.
                    EXPECT_TRUE(alpha);
                    EXPECT_FALSE(PaintedScale::Paints(from, ThumbnailFit::Fitted(from, box)));
                    EXPECT_TRUE(ours.IsNull());
                    continue;
                }
                const PixelBuffer qt = QtThumbnail(picture, box);
                ASSERT_EQ(PixelDifference(ours, qt), "")
                    << size.width << " x " << size.height << (alpha ? " with alpha" : "")
                    << " into " << box;
            }
        }
    }
}

// A picture without its background: alpha only 0 or 255, the colour kept
// under alpha 0, shrunk by more than half and grown.
TEST(ThumbnailFit, GivesQtsPixelsOfAPictureWithoutItsBackground) {
    const Sizes sizes[] = {{640, 480}, {1280, 960}, {300, 200}, {1024, 1024}};
    unsigned seed = 100;
    for (const Sizes& size : sizes) {
        const PixelBuffer picture = RandomPicture(size.width, size.height, true, true, seed++);
        for (const int box : {16, 128, 256, 512, 1100, 2048}) {
            if (!ThumbnailFit::Fits(CSize(size.width, size.height), box, true)) {
                continue;
            }
            ASSERT_EQ(PixelDifference(ThumbnailFit::Fit(picture, box), QtThumbnail(picture, box)),
                      "")
                << size.width << " x " << size.height << " into " << box;
        }
    }
}

// Any two sides, not only a fitted pair: each side grows or shrinks on its own.
TEST(SmoothScale, ScalesEachSideAsQtDoes) {
    const Sizes cases[] = {{1, 1},   {2, 1},  {1, 2},  {13, 3},  {3, 13},
                           {40, 40}, {97, 5}, {5, 97}, {200, 7}, {7, 200}};
    unsigned seed = 500;
    for (const Sizes& from : {Sizes{1, 1}, Sizes{3, 4}, Sizes{40, 30}, Sizes{101, 7}}) {
        const PixelBuffer picture = RandomPicture(from.width, from.height, false, false, seed++);
        for (const Sizes& to : cases) {
            const PixelBuffer qt = QtPixels::CopyOf(QtPixels::Image(picture).scaled(
                to.width, to.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            ASSERT_EQ(PixelDifference(SmoothScale::Scaled(picture, to.width, to.height), qt), "")
                << from.width << " x " << from.height << " to " << to.width << " x " << to.height;
        }
    }
}

// A picture with alpha is scaled in premultiplied words, as Qt scales an
// image of premultiplied alpha, and comes back in straight ones.
TEST(SmoothScale, ScalesAPictureWithAlphaInPremultipliedWords) {
    unsigned seed = 700;
    for (const Sizes& from : {Sizes{1, 1}, Sizes{3, 4}, Sizes{40, 30}, Sizes{101, 7}}) {
        const PixelBuffer picture = RandomPicture(from.width, from.height, true, false, seed++);
        for (const Sizes& to : {Sizes{1, 1}, Sizes{2, 9}, Sizes{39, 31}, Sizes{250, 3}}) {
            const PixelBuffer qt = QtPixels::CopyOf(
                QtPixels::Image(picture)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                    .scaled(to.width, to.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32));
            ASSERT_EQ(PixelDifference(SmoothScale::Scaled(picture, to.width, to.height), qt), "")
                << from.width << " x " << from.height << " to " << to.width << " x " << to.height;
        }
    }
}

// Every alpha with every colour it can carry, both ways, against Qt's
// conversions; rows of several lengths, since Qt converts four words at once
// and the rest one by one.
TEST(PremultipliedAlpha, RoundsAsQtsConversions) {
    for (const int width : {256, 255, 7, 1}) {
        const int words = 256 * 257 / 2;
        const int height = (words + width - 1) / width;
        PixelBuffer straight(width, height);
        PixelBuffer premultiplied(width, height);
        straight.Fill(0);
        premultiplied.Fill(0);
        int n = 0;
        for (int alpha = 0; alpha < 256; ++alpha) {
            for (int colour = 0; colour <= alpha; ++colour, ++n) {
                premultiplied.SetPixel(n % width, n / width,
                                       MakeRgba32(colour, alpha - colour, colour / 2, alpha));
                straight.SetPixel(n % width, n / width,
                                  MakeRgba32(255 - colour, colour, (colour * 7) & 255, alpha));
            }
        }
        QImage pm(premultiplied.Bits(), width, height, premultiplied.Stride(),
                  QImage::Format_ARGB32_Premultiplied);
        const QImage unpremultiplied = pm.convertToFormat(QImage::Format_ARGB32);
        const QImage st(straight.Bits(), width, height, straight.Stride(), QImage::Format_ARGB32);
        const QImage multiplied = st.convertToFormat(QImage::Format_ARGB32_Premultiplied);

        PixelBuffer ours = premultiplied.Copy();
        PremultipliedAlpha::Unpremultiply(ours);
        PixelBuffer oursMultiplied = straight.Copy();
        PremultipliedAlpha::Premultiply(oursMultiplied);
        for (int i = 0; i < n; ++i) {
            const int x = i % width;
            const int y = i / width;
            ASSERT_EQ(ours.Pixel(x, y),
                      reinterpret_cast<const Rgb32*>(unpremultiplied.constScanLine(y))[x])
                << std::hex << premultiplied.Pixel(x, y) << " in rows of " << std::dec << width;
            ASSERT_EQ(oursMultiplied.Pixel(x, y),
                      reinterpret_cast<const Rgb32*>(multiplied.constScanLine(y))[x])
                << std::hex << straight.Pixel(x, y);
        }
    }
}

TEST(ThumbnailFit, FitsTheSizeAsQtDoes) {
    for (const Sizes& size : kPictures) {
        for (const int box : kBoxes) {
            const QSize qt = QSize(size.width, size.height).scaled(box, box, Qt::KeepAspectRatio);
            const CSize ours = ThumbnailFit::Fitted(CSize(size.width, size.height), box);
            EXPECT_EQ(ours.cx, std::max(qt.width(), 1)) << size.width << " x " << size.height;
            EXPECT_EQ(ours.cy, std::max(qt.height(), 1)) << size.width << " x " << size.height;
        }
    }
}

} // namespace
