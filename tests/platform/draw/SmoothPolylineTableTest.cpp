// Smooth wide polylines drawn over a pen's table of weights against the same
// polylines weighed pixel by pixel over their capsules: the table must give
// every pixel its very blend, where a neighbour takes it or is as near to it
// (straight runs, turns, reversals, steps of nothing), at the picture's
// edges, in bands of rows and for parts of a polyline.

#include "platform/draw/PenShape.h"
#include "platform/draw/PixelBuffer.h"
#include "platform/draw/RasterSurface.h"
#include "platform/draw/SmoothLines.h"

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
            weighed.Fill(kPaper);
            tabled.Fill(kPaper);
            for (int n = 0; n < 12; ++n) {
                const std::vector<CPoint> points = Walk(random);
                const auto count = static_cast<DWORD>(points.size());
                const Rgb32 color = MakeRgb32(shade(random), shade(random), shade(random));
                const DWORD from = n % 3 == 0 ? count / 3 : 0;
                const DWORD to = n % 4 == 0 ? count - count / 4 : count;
                SmoothLines(weighed, width, color).Polyline(points.data(), count, 1, 0, from, to);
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
            }
        }
    }
}

} // namespace
