// A pen's table of short lines: the pixels of its lines, drawn span by span or
// as a program of stores, and a run at a time along a polyline, are the
// surface's own (Line for widths 0 and 1, WideLine for the rest).

#include "platform/draw/PenShape.h"
#include "platform/draw/QtPixels.h"
#include "platform/draw/RasterLines.h"
#include "platform/draw/RasterSurface.h"

#include "tests/support/PixelPicture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr QRgb kPaper = qRgb(0xC0, 0xC8, 0xD0);

void OwnLine(RasterSurface& surface, std::int64_t x0, std::int64_t y0, std::int64_t x1,
             std::int64_t y1, int width, Rgb32 color) {
    if (width <= 1) {
        surface.Line(x0, y0, x1, y1, color);
    } else {
        surface.WideLine(x0, y0, x1, y1, width, color);
    }
}

// Every short line of every width the table holds, at places in the middle
// and along the edges, against the surface's own; each shape span by span and
// as a program of stores for the picture's rows.
TEST(PenShape, GivesLinesOfEveryPenTheirOwnPixels) {
    constexpr int kSize = 48;
    for (const int width : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 31, 32}) {
        QImage expected = pixel::Filled(kSize, kSize, kPaper);
        QImage actual = pixel::Filled(kSize, kSize, kPaper);
        PixelBuffer widePixels = QtPixels::Over(expected);
        RasterSurface wide(widePixels);
        PixelBuffer tablePixels = QtPixels::Over(actual);
        RasterSurface table(tablePixels);
        for (const std::ptrdiff_t stride : {std::ptrdiff_t{0}, table.Stride()}) {
            const PenShape shape(width, false, stride);
            const std::int64_t places[] = {0, 1, 2, 6, kSize / 2, kSize - 7, kSize - 2, kSize - 1};
            for (int dy = -PenShape::kReach; dy <= PenShape::kReach; ++dy) {
                for (int dx = -PenShape::kReach; dx <= PenShape::kReach; ++dx) {
                    for (const std::int64_t x : places) {
                        for (const std::int64_t y : places) {
                            expected.fill(kPaper);
                            actual.fill(kPaper);
                            OwnLine(wide, x, y, x + dx, y + dy, width, 0xFF000000);
                            const bool drawn = shape.Draw(table, x, y, x + dx, y + dy, 0xFF000000);
                            const bool inside =
                                x + dx >= 0 && x + dx < kSize && y + dy >= 0 && y + dy < kSize;
                            ASSERT_EQ(drawn, inside) << width << ": " << x << ", " << y;
                            if (drawn) {
                                ASSERT_TRUE(actual == expected)
                                    << width << "/" << stride << ": " << x << ", " << y << " by "
                                    << dx << ", " << dy;
                            }
                        }
                    }
                }
            }
        }
    }
}

// The same far from the origin, where the coordinates' rounding is coarser,
// and in bands of rows, which cut the lines that cross their edges.
TEST(PenShape, GivesLinesTheirOwnPixelsFarAlongAWidePictureAndInBands) {
    QImage expected = pixel::Filled(16384, 12, kPaper);
    QImage actual = pixel::Filled(16384, 12, kPaper);
    PixelBuffer widePixels = QtPixels::Over(expected);
    RasterSurface wide(widePixels);
    PixelBuffer tablePixels = QtPixels::Over(actual);
    RasterSurface table(tablePixels);
    for (const int width : {1, 2, 3, 6, 13}) {
        const PenShape shape(width, false, table.Stride());
        for (int top = 0; top < 12; top += 5) {
            const RasterSurface band(table, top, top + 5);
            for (int dy = -3; dy <= 3; ++dy) {
                for (int dx = -PenShape::kReach; dx <= PenShape::kReach; ++dx) {
                    const Rgb32 color = qRgb(dx + 9, dy + 9, width + top);
                    const std::int64_t x = 16370 - 20 * top;
                    RasterSurface wideBand(wide, top, top + 5);
                    OwnLine(wideBand, x, 6, x + dx, 6 + dy, width, color);
                    ASSERT_TRUE(shape.Draw(band, x, 6, x + dx, 6 + dy, color));
                }
            }
        }
    }
    EXPECT_TRUE(actual == expected);
}

// Polylines of short and long steps, inside, along and across the edges of
// the picture and of bands of rows, drawn with a pen's table (its runs of
// lines well inside, and the lines one by one elsewhere) against the
// surface's own lines.
TEST(PenShape, DrawsPolylinesAsTheSurfaceDrawsTheirLines) {
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    std::mt19937 random(23);
    std::uniform_int_distribution<int> step(-PenShape::kReach - 2, PenShape::kReach + 2);
    std::uniform_int_distribution<int> small(-2, 2);
    std::uniform_int_distribution<int> place(-6, 45);
    std::uniform_int_distribution<int> length(2, 40);
    for (const int width : {0, 1, 2, 3, 4, 7}) {
        QImage expected = pixel::Filled(kWidth, kHeight, kPaper);
        QImage actual = pixel::Filled(kWidth, kHeight, kPaper);
        PixelBuffer wholePixels = QtPixels::Over(expected);
        const RasterSurface whole(wholePixels);
        PixelBuffer tablePixels = QtPixels::Over(actual);
        const RasterSurface table(tablePixels);
        const PenShape shape(width, false, table.Stride());
        for (int n = 0; n < 400; ++n) {
            std::vector<CPoint> points(static_cast<std::size_t>(length(random)));
            CPoint at(place(random), place(random));
            for (CPoint& p : points) {
                p = at;
                const bool wide = n % 4 == 0;
                at = CPoint(at.x + (wide ? step(random) : small(random)),
                            at.y + (wide ? step(random) : small(random)));
            }
            const auto count = static_cast<DWORD>(points.size());
            const Rgb32 color = qRgb(n % 251, (n * 7) % 253, width * 20);
            const std::int64_t ox = n % 3 - 1;
            const std::int64_t oy = n % 5 - 2;
            RasterLines(whole, width, color, false).Polyline(points.data(), count, ox, oy);
            for (int top = 0; top < kHeight; top += 7) {
                const RasterSurface band(table, top, top + 7);
                RasterLines(band, width, color, false, &shape)
                    .Polyline(points.data(), count, ox, oy);
            }
            ASSERT_TRUE(actual == expected) << width << ": polyline " << n;
        }
    }
}

TEST(PenShape, DrawsNothingForWidthsOutsideItsTable) {
    QImage image = pixel::Filled(20, 20, kPaper);
    PixelBuffer surfacePixels = QtPixels::Over(image);
    RasterSurface surface(surfacePixels);
    for (const int width : {-1, PenShape::kMaxWidth + 1}) {
        EXPECT_FALSE(PenShape(width).Draw(surface, 5, 5, 6, 7, 0xFF000000)) << width;
        EXPECT_FALSE(PenShape(width).Draw(surface, 5, 5, 5 + PenShape::kReach + 1, 5, 0xFF000000));
    }
    // Smooth one-pixel lines are shaded by a walk, not from a table.
    for (const int width : {0, 1}) {
        EXPECT_FALSE(PenShape(width, true).Draw(surface, 5, 5, 6, 7, 0xFF000000)) << width;
    }
    for (const int width : {0, 1, 2}) {
        const PenShape shape(width, false, surface.Stride());
        EXPECT_FALSE(shape.Draw(surface, 5, 5, 5 + PenShape::kReach + 1, 5, 0xFF000000)) << width;
        EXPECT_FALSE(shape.Draw(surface, 5, 5, 5, 5 - PenShape::kReach - 1, 0xFF000000)) << width;
        EXPECT_FALSE(shape.Draw(surface, 19, 5, 20, 5, 0xFF000000)) << width;
        EXPECT_FALSE(shape.Draw(surface, 0, 5, -1, 5, 0xFF000000)) << width;
        EXPECT_FALSE(shape.Draw(surface, 5, 19, 5, 20, 0xFF000000)) << width;
    }
    EXPECT_TRUE(image == pixel::Filled(20, 20, kPaper));
}

} // namespace
