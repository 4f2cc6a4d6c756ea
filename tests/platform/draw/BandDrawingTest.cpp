// Drawing into bands of rows: a band gets exactly the pixels of its rows that
// drawing on the whole picture gives, so bands drawn one after another (or on
// several threads) make the whole picture; and the short lines of a smooth
// pen from its table are weighed as the surface weighs them.

#include "platform/draw/PenShape.h"
#include "platform/draw/QtPixels.h"
#include "platform/draw/RasterLines.h"
#include "platform/draw/RasterSurface.h"
#include "platform/draw/SmoothLines.h"

#include "tests/support/PixelPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr QRgb kPaper = qRgb(0xC0, 0xC8, 0xD0);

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
    // Smooth polylines of wide pens and short steps, whose joints are
    // blended once: what a band leaves out of a polyline must not move a
    // pixel of its rows, at their edges above all.
    std::mt19937 more(seed + 1000);
    std::uniform_int_distribution<int> step(-6, 6);
    std::uniform_int_distribution<int> length(2, 7);
    for (int n = 0; n < 30; ++n) {
        std::vector<CPoint> points(static_cast<std::size_t>(length(more)));
        CPoint at(width / 2 + near(more), height / 2 + near(more));
        for (CPoint& p : points) {
            p = at;
            at = CPoint(at.x + step(more), at.y + step(more));
        }
        const QRgb color = qRgb(shade(more), shade(more), shade(more));
        const int w = pen(more);
        lines.push_back([=](RasterSurface& r) {
            SmoothLines(r, w, color)
                .Polyline(points.data(), static_cast<DWORD>(points.size()), 0, 0);
        });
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
        QImage whole = pixel::Filled(width, height, kPaper);
        PixelBuffer surfacePixels = QtPixels::Over(whole);
        RasterSurface surface(surfacePixels);
        for (const Drawing& line : lines) {
            line(surface);
        }
        QImage banded = pixel::Filled(width, height, kPaper);
        PixelBuffer allPixels = QtPixels::Over(banded);
        const RasterSurface all(allPixels);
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
    QImage image = pixel::Filled(width, height, kPaper);
    PixelBuffer pixels = QtPixels::Over(image);
    RasterSurface band(RasterSurface(pixels), 20, 27);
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

// SmoothWideLine's rule, pixel by pixel over the whole picture: a pixel within
// width / 2 + 1/2 of the line and no nearer to the segment before (nor as
// near to the one after) gets the colour by how far inside it lies, each
// channel rounded. The same operations as the surface's, on the same values,
// with none of its short cuts.
void WeighedLine(QImage& image, const RasterSurface::Segment& line, int width, QRgb color,
                 const RasterSurface::Segment* before, const RasterSurface::Segment* after) {
    const double offset = width % 2 == 0 ? -0.5 : 0.0;
    struct Reach {
        double ax, ay, dx, dy, invLen2;
        double Distance2(double px, double py) const {
            const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) * invLen2, 0.0, 1.0);
            const double ex = px - (ax + t * dx);
            const double ey = py - (ay + t * dy);
            return ex * ex + ey * ey;
        }
    };
    const auto reachOf = [offset](const RasterSurface::Segment* s) -> std::optional<Reach> {
        if (s == nullptr || (s->x0 == s->x1 && s->y0 == s->y1)) {
            return std::nullopt;
        }
        const double ax = static_cast<double>(s->x0) + offset;
        const double ay = static_cast<double>(s->y0) + offset;
        const double dx = static_cast<double>(s->x1) + offset - ax;
        const double dy = static_cast<double>(s->y1) + offset - ay;
        return Reach{ax, ay, dx, dy, 1.0 / (dx * dx + dy * dy)};
    };
    const std::optional<Reach> self = reachOf(&line);
    if (!self) {
        return;
    }
    const std::optional<Reach> previous = reachOf(before);
    const std::optional<Reach> next = reachOf(after);
    const double reach = width * 0.5 + 0.5;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double d2 = self->Distance2(x, y);
            if (!(d2 < reach * reach) || (previous && previous->Distance2(x, y) < d2) ||
                (next && next->Distance2(x, y) <= d2)) {
                continue;
            }
            const int weight = static_cast<int>(std::min(reach - std::sqrt(d2), 1.0) * 256.0 + 0.5);
            if (weight > 0) {
                const QRgb d = image.pixel(x, y);
                const auto mix = [&](int c, int b) {
                    return (c * weight + b * (256 - weight) + 128) >> 8;
                };
                image.setPixel(x, y,
                               qRgb(mix(qRed(color), qRed(d)), mix(qGreen(color), qGreen(d)),
                                    mix(qBlue(color), qBlue(d))));
            }
        }
    }
}

TEST(SmoothWideLines, FollowTheirRulePixelByPixel) {
    constexpr int kSize = 24;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> step(-7, 7);
    std::uniform_int_distribution<int> place(0, kSize - 1);
    for (const int width : {2, 3, 4, 7}) {
        const PenShape shape(width, true);
        QImage expected = pixel::Filled(kSize, kSize, kPaper);
        QImage plain = pixel::Filled(kSize, kSize, kPaper);
        QImage table = pixel::Filled(kSize, kSize, kPaper);
        PixelBuffer plainSurfacePixels = QtPixels::Over(plain);
        RasterSurface plainSurface(plainSurfacePixels);
        PixelBuffer tableSurfacePixels = QtPixels::Over(table);
        RasterSurface tableSurface(tableSurfacePixels);
        for (int n = 0; n < 1500; ++n) {
            std::int64_t x = place(random);
            std::int64_t y = place(random);
            RasterSurface::Segment s[3];
            for (RasterSurface::Segment& segment : s) {
                // Sharp turns and reversals too, where the neighbours take pixels.
                const std::int64_t nx = n % 4 == 0 ? 2 * x - segment.x0 : x + step(random);
                segment = {x, y, nx, y + step(random)};
                x = segment.x1;
                y = segment.y1;
            }
            if (n % 3 == 0) {
                s[2] = {s[1].x1, s[1].y1, s[0].x0, s[0].y0}; // back to the start
            }
            const QRgb color = qRgb(n % 251, (n * 7) % 253, (n * 13) % 255);
            WeighedLine(expected, s[1], width, color, &s[0], &s[2]);
            plainSurface.SmoothWideLine(s[1], width, color, &s[0], &s[2]);
            tableSurface.SmoothWideLine(s[1], width, color, &s[0], &s[2], &shape);
            ASSERT_TRUE(plain == expected) << width << ": line " << n;
            ASSERT_TRUE(table == expected) << width << ": line " << n;
        }
    }
}

// Smooth wide lines with their neighbours in a polyline, every short line
// from a smooth table against the same line weighed pixel by pixel over the
// capsule, over a picture already blended by the lines before.
TEST(PenShape, GivesSmoothWideLinesTheirOwnPixels) {
    constexpr int kSize = 40;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> step(-PenShape::kReach, PenShape::kReach);
    std::uniform_int_distribution<int> place(0, kSize - 1);
    for (const int width : {2, 3, 4, 5, 6, 9, 12}) {
        const PenShape shape(width, true);
        QImage expected = pixel::Filled(kSize, kSize, kPaper);
        QImage actual = pixel::Filled(kSize, kSize, kPaper);
        PixelBuffer weighedPixels = QtPixels::Over(expected);
        RasterSurface weighed(weighedPixels);
        PixelBuffer tablePixels = QtPixels::Over(actual);
        RasterSurface table(tablePixels);
        for (int n = 0; n < 4000; ++n) {
            // A polyline of three segments through the picture and past its edges.
            std::int64_t x = place(random);
            std::int64_t y = place(random);
            RasterSurface::Segment s[3];
            for (RasterSurface::Segment& segment : s) {
                const std::int64_t nx = x + (n % 5 == 0 ? 0 : step(random));
                const std::int64_t ny = y + step(random);
                segment = {x, y, nx, ny};
                x = nx;
                y = ny;
            }
            const QRgb color = qRgb(n % 251, (n * 7) % 253, (n * 13) % 255);
            weighed.SmoothWideLine(s[1], width, color, &s[0], &s[2]);
            table.SmoothWideLine(s[1], width, color, &s[0], &s[2], &shape);
            weighed.SmoothWideLine(s[0], width, color, nullptr, &s[1]);
            table.SmoothWideLine(s[0], width, color, nullptr, &s[1], &shape);
            ASSERT_TRUE(actual == expected) << width << ": line " << n;
        }
    }
}

} // namespace
