// Pictures shown through Qt's images: over the same memory, no pixel copied,
// and kept alive by the image; Qt's images made pictures.

#include "platform/draw/QtPixels.h"
#include "platform/draw/PixelBuffer.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(QtPixels, AnImageShowsThePicturesOwnMemoryAndKeepsItAlive) {
    // Both outlive the block below, so the checks after it read the image once the picture has
    // been destroyed.
    QImage image;
    const unsigned char* bits = nullptr;
    {
        PixelBuffer picture(5, 3);
        picture.Fill(MakeRgb32(9, 8, 7));
        picture.SetDotsPerMetre(7560, 7560);
        image = QtPixels::Image(picture);
        bits = picture.Bits();
        // constBits() is used because bits() would detach a shared image, and the copy would have
        // another address.
        EXPECT_EQ(image.constBits(), bits) << "no pixel was copied";
        // In a 5 x 3 picture (4, 2) is the last pixel, so a wrong row length would show here too.
        picture.SetPixel(4, 2, MakeRgb32(1, 2, 3));
        EXPECT_EQ(image.pixel(4, 2), qRgb(1, 2, 3)) << "later drawing shows";
    }
    // The picture is gone; the image still holds its pixels.
    EXPECT_EQ(image.constBits(), bits);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.size(), QSize(5, 3));
    EXPECT_EQ(image.dotsPerMeterX(), 7560);
    EXPECT_EQ(image.pixel(0, 0), qRgb(9, 8, 7));
    EXPECT_EQ(image.pixel(4, 2), qRgb(1, 2, 3));
    EXPECT_TRUE(QtPixels::Image(PixelBuffer()).isNull());
}

TEST(QtPixels, APictureOverAnImageDrawsIntoIt) {
    QImage image(4, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const PixelBuffer picture = QtPixels::Over(image);
    // Over changes the caller's image itself, from premultiplied ARGB to RGB32, so the addresses
    // are compared only after the call.
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(picture.Bits(), image.constBits());
    picture.SetPixel(3, 1, MakeRgb32(40, 50, 60));
    EXPECT_EQ(image.pixel(3, 1), qRgb(40, 50, 60));
}

TEST(QtPixels, ACopyOfAnImageKeepsItsAlphaAndResolution) {
    QImage image(2, 1, QImage::Format_ARGB32);
    // Colour under zero alpha must survive: a detour through premultiplied pixels would turn 10,
    // 20, 30 into 0, 0, 0.
    image.setPixel(0, 0, qRgba(10, 20, 30, 0));
    image.setPixel(1, 0, qRgba(10, 20, 30, 128));
    // The two resolutions differ so that swapped axes would fail.
    image.setDotsPerMeterX(100);
    image.setDotsPerMeterY(200);
    const PixelBuffer alpha = QtPixels::CopyOf(image);
    EXPECT_TRUE(alpha.HasAlpha());
    EXPECT_EQ(alpha.Pixel(0, 0), MakeRgba32(10, 20, 30, 0));
    EXPECT_EQ(alpha.Pixel(1, 0), MakeRgba32(10, 20, 30, 128));
    EXPECT_EQ(alpha.DotsPerMetreX(), 100);
    EXPECT_EQ(alpha.DotsPerMetreY(), 200);
    const PixelBuffer plain = QtPixels::CopyOf(image.convertToFormat(QImage::Format_RGB888));
    EXPECT_FALSE(plain.HasAlpha());
    EXPECT_EQ(plain.Pixel(1, 0), MakeRgb32(10, 20, 30));
    // A picture with alpha comes back as ARGB32, where the opaque one in the first test gave
    // RGB32.
    EXPECT_EQ(QtPixels::Image(alpha).format(), QImage::Format_ARGB32);
}

} // namespace
