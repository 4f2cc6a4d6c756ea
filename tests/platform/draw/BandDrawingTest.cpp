// Drawing into bands of rows: a band gets exactly the pixels of its rows that
// drawing on the whole picture gives, so bands drawn one after another (or on
// several threads) make the whole picture; and the short lines of a wide pen
// from its table of spans are WideLine's own.

#include "platform/draw/PenShape.h"
#include "platform/draw/RasterLines.h"
#include "platform/draw/RasterSurface.h"

#include "tests/platform/PixelPicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr QRgb kPaper = qRgb(0xC0, 0xC8, 0xD0);

QImage Paper(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kPaper);
    return image;
}

using Drawing = std::function<void(RasterSurface&)>;

// Every kind of line, from a seed: ends inside, near and far outside the
// picture, colours that blend differently over each other.
std::vector<Drawing> Lines(unsigned seed, int width, int height) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> near(-40, 40);
    std::uniform_int_distribution<int> kind(0, 4);
    std::uniform_int_distribution<int> pen(2, 9);
    std::uniform_int_distribution<int> shade(0, 255);
    std::vector<Drawing> lines;
    for (int n = 0; n < 120; ++n) {
        const auto x = [&] {
            return n % 17 == 0 ? near(random) * 100000 : width / 2 + near(random);
        };
        const auto y = [&] {
            return n % 13 == 0 ? near(random) * 100000 : height / 2 + near(random);
        };
        const RasterSurface::Segment s{x(), y(), x(), y()};
        const QRgb color = qRgb(shade(random), shade(random), shade(random));
        const int w = pen(random);
        switch (kind(random)) {
        case 0:
            lines.push_back([=](RasterSurface& r) { r.Line(s.x0, s.y0, s.x1, s.y1, color); });
            break;
        case 1:
            lines.push_back([=](RasterSurface& r) { r.SmoothLine(s.x0, s.y0, s.x1, s.y1, color); });
            break;
        case 2:
            lines.push_back(
                [=](RasterSurface& r) { r.WideLine(s.x0, s.y0, s.x1, s.y1, w, color); });
            break;
        case 3:
            lines.push_back([=](RasterSurface& r) { r.SmoothWideLine(s, w, color); });
            break;
        default:
            lines.push_back([=](RasterSurface& r) { r.FillRect(s.x0, s.y0, s.x1, s.y1, color); });
            break;
        }
    }
    return lines;
}

// Bands of these heights, one after the other down the picture.
class Bands : public testing::TestWithParam<int> {};

TEST_P(Bands, TogetherMakeThePictureOfTheWholeSurface) {
    const int width = 61;
    const int height = 47;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const std::vector<Drawing> lines = Lines(seed, width, height);
        QImage whole = Paper(width, height);
        RasterSurface surface(whole);
        for (const Drawing& line : lines) {
            line(surface);
        }
        QImage banded = Paper(width, height);
        const RasterSurface all(banded);
        for (int top = 0; top < height; top += GetParam()) {
            RasterSurface band(all, top, top + GetParam());
            for (const Drawing& line : lines) {
                line(band);
            }
        }
        EXPECT_TRUE(pixel::Same(banded, whole, "bands-" + std::to_string(GetParam()))) << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, Bands, testing::Values(1, 2, 3, 7, 16, 47));

TEST(Bands, WriteNothingOutsideTheirRows) {
    const int width = 61;
    const int height = 47;
    const std::vector<Drawing> lines = Lines(3, width, height);
    QImage image = Paper(width, height);
    RasterSurface band(RasterSurface(image), 20, 27);
    EXPECT_EQ(band.Top(), 20);
    EXPECT_EQ(band.Bottom(), 27);
    for (const Drawing& line : lines) {
        line(band);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width && (y < 20 || y >= 27); ++x) {
            ASSERT_EQ(image.pixel(x, y), kPaper) << x << ", " << y;
        }
    }
}

// Every short line of every width the table holds, at places in the middle,
// along the edges and far along a wide picture, against WideLine's own.
TEST(PenShape, GivesWideLinesTheirOwnPixels) {
    constexpr int kSize = 48;
    for (const int width : {2, 3, 4, 5, 6, 7, 8, 11, 12, 31, 32}) {
        const PenShape shape(width);
        QImage expected = Paper(kSize, kSize);
        QImage actual = Paper(kSize, kSize);
        RasterSurface wide(expected);
        RasterSurface table(actual);
        const std::int64_t places[] = {0, 1, 2, 6, kSize / 2, kSize - 7, kSize - 2, kSize - 1};
        for (int dy = -PenShape::kReach; dy <= PenShape::kReach; ++dy) {
            for (int dx = -PenShape::kReach; dx <= PenShape::kReach; ++dx) {
                for (const std::int64_t x : places) {
                    for (const std::int64_t y : places) {
                        expected.fill(kPaper);
                        actual.fill(kPaper);
                        wide.WideLine(x, y, x + dx, y + dy, width, 0xFF000000);
                        const bool drawn = shape.Draw(table, x, y, x + dx, y + dy, 0xFF000000);
                        const bool inside =
                            x + dx >= 0 && x + dx < kSize && y + dy >= 0 && y + dy < kSize;
                        ASSERT_EQ(drawn, inside) << width << ": " << x << ", " << y;
                        if (drawn) {
                            ASSERT_TRUE(actual == expected)
                                << width << ": " << x << ", " << y << " by " << dx << ", " << dy;
                        }
                    }
                }
            }
        }
    }
    // Far from the origin, where the coordinates' rounding is coarser.
    QImage expected = Paper(16384, 12);
    QImage actual = Paper(16384, 12);
    RasterSurface wide(expected);
    RasterSurface table(actual);
    for (const int width : {2, 3, 6, 13}) {
        const PenShape shape(width);
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -PenShape::kReach; dx <= PenShape::kReach; ++dx) {
                wide.WideLine(16370, 6, 16370 + dx, 6 + dy, width, qRgb(dx + 9, dy + 9, width));
                ASSERT_TRUE(
                    shape.Draw(table, 16370, 6, 16370 + dx, 6 + dy, qRgb(dx + 9, dy + 9, width)));
            }
        }
    }
    EXPECT_TRUE(actual == expected);
}

TEST(PenShape, DrawsNothingForWidthsOutsideItsTable) {
    QImage image = Paper(20, 20);
    RasterSurface surface(image);
    for (const int width : {0, 1, PenShape::kMaxWidth + 1}) {
        EXPECT_FALSE(PenShape(width).Draw(surface, 5, 5, 6, 7, 0xFF000000)) << width;
        EXPECT_FALSE(PenShape(width).Draw(surface, 5, 5, 5 + PenShape::kReach + 1, 5, 0xFF000000));
    }
    EXPECT_TRUE(image == Paper(20, 20));
}

} // namespace
