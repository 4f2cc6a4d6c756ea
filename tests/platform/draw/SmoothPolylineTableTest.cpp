// Smooth wide polylines drawn over a pen's table of weights against the same
// polylines weighed pixel by pixel over their capsules: the table must give
// every pixel its very blend, where a neighbour takes it or is as near to it
// (straight runs, turns, reversals, steps of nothing), at the picture's
// edges, in bands of rows and for parts of a polyline.

#include "platform/draw/PenShape.h"
#include "platform/draw/PixelBuffer.h"
#include "platform/draw/RasterSurface.h"
#include "platform/draw/SmoothLines.h"
#include "platform/draw/SmoothPenTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr Rgb32 kPaper = MakeRgb32(200, 210, 220);
constexpr int kWidth = 48;
constexpr int kHeight = 40;

// Short steps, each often the one before again; now and then a long one,
// beyond the table, or none.
std::vector<CPoint> Walk(std::mt19937& random) {
    std::uniform_int_distribution<int> count(2, 40);
    std::uniform_int_distribution<int> place(-4, kWidth + 4);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> small(-2, 2);
    std::uniform_int_distribution<int> wide(-6, 6);
    std::uniform_int_distribution<int> far(-12, 12);
    std::vector<CPoint> points(static_cast<std::size_t>(count(random)));
    CPoint at(place(random), place(random) * kHeight / kWidth);
    CPoint step(1, 0);
    for (CPoint& p : points) {
        p = at;
        const int k = kind(random);
        if (k < 4) {
            step = CPoint(small(random), small(random));
        } else if (k < 6) {
            step = CPoint(wide(random), wide(random));
        } else if (k == 6) {
            step = CPoint(far(random), far(random));
        } else if (k == 7) {
            step = CPoint(-step.x, -step.y);
        }
        at = CPoint(at.x + step.x, at.y + step.y);
    }
    return points;
}

std::string FirstDifference(const PixelBuffer& a, const PixelBuffer& b) {
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return "none";
}

TEST(SmoothPolylineTable, GivesThePixelsOfTheWeighedPolylines) {
    for (const int width : {2, 3, 4, 5, 8, 9}) {
        const PenShape shape(width, true);
        std::mt19937 random(static_cast<unsigned>(width));
        std::uniform_int_distribution<int> shade(0, 255);
        std::uniform_int_distribution<int> band(1, kHeight);
        for (int picture = 0; picture < 40; ++picture) {
            PixelBuffer weighed(kWidth, kHeight);
            PixelBuffer tabled(kWidth, kHeight);
            PixelBuffer halves(kWidth, kHeight);
            weighed.Fill(kPaper);
            tabled.Fill(kPaper);
            halves.Fill(kPaper);
            for (int n = 0; n < 12; ++n) {
                const std::vector<CPoint> points = Walk(random);
                const auto count = static_cast<DWORD>(points.size());
                const Rgb32 color = MakeRgb32(shade(random), shade(random), shade(random));
                const DWORD from = n % 3 == 0 ? count / 3 : 0;
                const DWORD to = n % 4 == 0 ? count - count / 4 : count;
                SmoothLines(weighed, width, color).Polyline(points.data(), count, 1, 0, from, to);
                // The same part in two halves, each segment drawn once.
                const DWORD middle = from + (to > from ? (to - from) / 2 : 0);
                SmoothLines(halves, width, color)
                    .Polyline(points.data(), count, 1, 0, from, middle);
                SmoothLines(halves, width, color).Polyline(points.data(), count, 1, 0, middle, to);
                // The table's picture in bands of rows, each drawing the polyline.
                const RasterSurface whole(tabled);
                for (int top = 0; top < kHeight;) {
                    const int bottom = std::min(kHeight, top + band(random));
                    SmoothLines(RasterSurface(whole, top, bottom), width, color, &shape)
                        .Polyline(points.data(), count, 1, 0, from, to);
                    top = bottom;
                }
                ASSERT_TRUE(tabled == weighed)
                    << "width " << width << ", picture " << picture << ", polyline " << n
                    << ": first at " << FirstDifference(tabled, weighed);
                ASSERT_TRUE(halves == weighed)
                    << "width " << width << ", picture " << picture << ", polyline " << n
                    << ": halves first at " << FirstDifference(halves, weighed);
            }
        }
    }
}

// The table weighs every short line of the pens it is made for, wherever it
// lies in the picture, and leaves longer lines and wider pens to be weighed
// pixel by pixel: a line it gives up on still draws, only slower.
TEST(SmoothPolylineTable, HoldsEveryShortLineOfItsPens) {
    constexpr int kReach = SmoothPenTable::kReach;
    for (const int width : {2, 3, 4, 5, 8, 9}) {
        SCOPED_TRACE(width);
        const PenShape shape(width, true);
        PixelBuffer picture(kWidth, kHeight);
        picture.Fill(kPaper);
        const RasterSurface surface(picture);
        SmoothPenTable::Tie ties[SmoothPenTable::kMaxTies];
        const auto weigh = [&](std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
            const RasterSurface::Segment line{x0, y0, x1, y1};
            return shape.Table().Weigh(surface, line, nullptr, nullptr, kPaper, ties);
        };
        const bool held = width <= SmoothPenTable::kMaxWidth;
        for (int dy = -kReach; dy <= kReach; ++dy) {
            for (int dx = -kReach; dx <= kReach; ++dx) {
                if (dx == 0 && dy == 0) {
                    continue;
                }
                const std::int64_t x = dx < 0 ? kWidth - 1 : 0;
                const std::int64_t y = dy < 0 ? kHeight - 1 : 0;
                EXPECT_EQ(weigh(x, y, x + dx, y + dy) >= 0, held) << dx << ", " << dy;
            }
        }
        EXPECT_EQ(weigh(10, 10, 10 + kReach + 1, 10), -1);
        EXPECT_EQ(weigh(10, 10, 10, 10 - kReach - 1), -1);
        EXPECT_EQ(weigh(kWidth - 2, 10, kWidth, 10), -1);
        EXPECT_EQ(weigh(2, 1, 1, -1), -1);
        // Neighbours that do not join the line.
        const RasterSurface::Segment line{10, 10, 12, 10};
        const RasterSurface::Segment apart{0, 10, 2, 10};
        EXPECT_EQ(shape.Table().Weigh(surface, line, &apart, nullptr, kPaper, ties), -1);
        EXPECT_EQ(shape.Table().Weigh(surface, line, nullptr, &apart, kPaper, ties), -1);
    }
}

// A pen's table is only for lines of its own width: given the shape of
// another pen, the lines are weighed pixel by pixel.
TEST(SmoothPolylineTable, LeavesAnotherWidthsLinesToBeWeighed) {
    const std::vector<CPoint> points = {{5, 5}, {9, 7}, {12, 6}, {14, 10}, {10, 14}};
    const auto count = static_cast<DWORD>(points.size());
    const Rgb32 color = MakeRgb32(20, 90, 160);
    for (const int width : {2, 3, 5}) {
        SCOPED_TRACE(width);
        PixelBuffer weighed(kWidth, kHeight);
        weighed.Fill(kPaper);
        SmoothLines(weighed, width, color).Polyline(points.data(), count, 0, 0);
        for (const int other : {2, 3, 5}) {
            if (other == width) {
                continue;
            }
            const PenShape shape(other, true);
            PixelBuffer drawn(kWidth, kHeight);
            drawn.Fill(kPaper);
            SmoothLines(RasterSurface(drawn), width, color, &shape)
                .Polyline(points.data(), count, 0, 0);
            EXPECT_TRUE(drawn == weighed)
                << other << ": first at " << FirstDifference(drawn, weighed);
        }
    }
}

} // namespace
