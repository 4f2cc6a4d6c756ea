// Smooth lines on small pictures: the shades beside the crisp pixels, joints
// blended once, and fills and outlines left crisp.

#include "platform/core/CResourceException.h"
#include "platform/draw/CBitmap.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/CDC.h"
#include "platform/draw/CPaintDC.h"
#include "platform/draw/CPen.h"
#include "platform/draw/GdiConstants.h"
#include "platform/draw/QtPixels.h"

#include "tests/platform/draw/DrawingCanvas.h"
#include "tests/support/PixelPicture.h"
#include "tests/support/PlatformTestSupport.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

namespace {

// ---------------------------------------------------------------- smooth lines

// Ink over paper by weight / 256, each channel rounded.
QRgb Shade(int weight) {
    const auto mix = [weight](int ink, int paper) {
        return (ink * weight + paper * (256 - weight) + 128) >> 8;
    };
    return qRgb(mix(qRed(kInkRgb), qRed(kPaper)), mix(qGreen(kInkRgb), qGreen(kPaper)),
                mix(qBlue(kInkRgb), qBlue(kPaper)));
}

const pixel::Palette kShades = {
    {'.', kPaper}, {'#', kInkRgb}, {'3', Shade(192)}, {'2', Shade(128)}, {'1', Shade(64)}};

// A one-pixel line shades, at each step along its longer axis, the pixel the
// crisp line paints and its neighbour on the exact line's side: from (0, 0)
// to (4, 1) the exact row is 0, 1/4, 1/2 and 3/4, the end pixel left out.
TEST(SmoothLines, AOnePixelLineShadesTheCrispPixelsAndTheirNeighbours) {
    const struct {
        const char* name;
        CPoint from;
        CPoint to;
        pixel::Rows rows;
    } cases[] = {
        {"shallow", {0, 0}, {4, 1}, {"#321.", ".123."}},
        {"shallowBack", {4, 1}, {0, 0}, {".321.", ".123#"}},
        {"steep", {0, 0}, {1, 4}, {"#.", "31", "22", "13", ".."}},
        // Through the pixels' centres: the crisp line, in full colour.
        {"diagonal", {0, 0}, {3, 3}, {"#...", ".#..", "..#.", "...."}},
        {"row", {0, 1}, {3, 1}, {"....", "###.", "...."}},
    };
    for (const auto& c : cases) {
        for (const int width : {0, 1}) {
            Canvas canvas(static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()),
                          width);
            canvas.dc().SetSmoothLines(true);
            canvas.Line(c.from, c.to);
            EXPECT_TRUE(pixel::Matches(canvas.image(), c.rows, kShades, c.name)) << width;
        }
    }
}

// Each line of a polyline leaves its end pixel to the next, so a joint is
// blended once: a bent polyline of two lines of the same slope is the one
// line, and a wide pen's round ends at the joint do not darken it either.
TEST(SmoothLines, APolylineBlendsItsJointsOnce) {
    for (const int width : {1, 2, 3}) {
        const CPoint bent[] = {{1, 2}, {7, 4}, {13, 6}};
        const CPoint straight[] = {{1, 2}, {13, 6}};
        const DWORD three = 3;
        const DWORD two = 2;
        Canvas polyline(16, 10, width);
        Canvas line(16, 10, width);
        polyline.dc().SetSmoothLines(true);
        line.dc().SetSmoothLines(true);
        polyline.dc().PolyPolyline(bent, &three, 1);
        line.dc().PolyPolyline(straight, &two, 1);
        EXPECT_EQ(polyline.image(), line.image()) << "width " << width;
        if (width == 1) {
            // Lines drawn one by one are the same for a one-pixel pen.
            Canvas lines(16, 10, width);
            lines.dc().SetSmoothLines(true);
            lines.Line(bent[0], bent[1]);
            lines.Line(bent[1], bent[2]);
            EXPECT_EQ(lines.image(), line.image());
        }
    }
}

// Beyond a right-angled joint, on its outer side, every pixel lies exactly as
// near to both lines (their common end is nearest to it): the later line
// paints it, once, as it paints it alone. Blended by both it would be darker
// than either line makes it.
TEST(SmoothLines, APixelAsNearToTwoLinesOfAPolylineIsBlendedOnce) {
    for (const int width : {3, 4, 5, 8}) {
        SCOPED_TRACE(width);
        const CPoint corner[] = {{4, 10}, {10, 10}, {10, 16}};
        const DWORD three = 3;
        Canvas polyline(20, 20, width);
        Canvas later(20, 20, width);
        polyline.dc().SetSmoothLines(true);
        later.dc().SetSmoothLines(true);
        polyline.dc().PolyPolyline(corner, &three, 1);
        later.Line(corner[1], corner[2]);
        int shaded = 0;
        for (int y = 0; y <= 9; ++y) {
            for (int x = 11; x < 20; ++x) {
                const QRgb alone = later.image().pixel(x, y);
                EXPECT_EQ(polyline.image().pixel(x, y), alone) << x << ", " << y;
                shaded += alone != kPaper && alone != kInkRgb ? 1 : 0;
            }
        }
        EXPECT_GT(shaded, 0) << "no pixel there is partly covered";
    }
}

// The smooth line of every pen is the crisp one with shades beside it: each
// pixel the crisp line paints is painted, those on the crisp line's centre
// line in full colour, and every other pixel touched lies next to a crisp one.
TEST(SmoothLines, StayWithinAPixelOfTheCrispLine) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(2, 27);
    for (const int width : {0, 1, 2, 3, 5}) {
        for (int n = 0; n < 200; ++n) {
            const CPoint from(coordinate(random), coordinate(random));
            const CPoint to(coordinate(random), coordinate(random));
            SCOPED_TRACE(testing::Message() << "width " << width << " from (" << from.x << ", "
                                            << from.y << ") to (" << to.x << ", " << to.y << ")");
            Canvas crisp(30, 30, width);
            crisp.Line(from, to);
            Canvas smooth(30, 30, width);
            smooth.dc().SetSmoothLines(true);
            smooth.Line(from, to);
            const QImage& c = crisp.image();
            const QImage& s = smooth.image();
            for (int y = 0; y < 30; ++y) {
                for (int x = 0; x < 30; ++x) {
                    if (c.pixel(x, y) == kInkRgb) {
                        ASSERT_NE(s.pixel(x, y), kPaper) << "crisp pixel " << x << ", " << y;
                    } else if (s.pixel(x, y) != kPaper) {
                        bool near = false;
                        for (int dy = -1; dy <= 1; ++dy) {
                            for (int dx = -1; dx <= 1; ++dx) {
                                const QPoint p(x + dx, y + dy);
                                near = near || (c.valid(p) && c.pixel(p) == kInkRgb);
                            }
                        }
                        ASSERT_TRUE(near) << "shaded pixel " << x << ", " << y;
                    }
                }
            }
            if (width <= 1) {
                EXPECT_EQ(s.pixel(from.x, from.y), from == to ? kPaper : kInkRgb);
            }
        }
    }
}

TEST(SmoothLines, FarPointsDrawOnlyWhatLiesInsideThePicture) {
    const struct {
        const char* name;
        int width;
        CPoint from;
        CPoint to;
        pixel::Rows rows;
    } cases[] = {
        {"acrossRow", 1, {-kFar, 2}, {kFar, 2}, {"......", "......", "######", "......"}},
        {"diagonal",
         1,
         {INT_MIN, INT_MIN},
         {INT_MAX, INT_MAX},
         {"#.....", ".#....", "..#...", "...#.."}},
        {"wideAcrossRow", 3, {-kFar, 1}, {kFar, 1}, {"######", "######", "######", "......"}},
        {"wideAcrossColumn", 2, {3, kFar}, {3, -kFar}, {"..##..", "..##..", "..##..", "..##.."}},
        {"wideOutside", 3, {-kFar, -3}, {kFar, -3}, kEmpty6x4},
        {"wideExtremes", 2, {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, kEmpty6x4},
    };
    for (const auto& c : cases) {
        Canvas canvas(6, 4, c.width);
        canvas.dc().SetSmoothLines(true);
        canvas.Line(c.from, c.to);
        EXPECT_TRUE(pixel::Matches(canvas.image(), c.rows, kShades, c.name));
    }
}

// Only the lines are smooth: fills and outlines keep their pixels.
TEST(SmoothLines, LeaveFillsAndOutlinesCrisp) {
    for (const int width : {1, 3}) {
        Canvas crisp(12, 10, width);
        Canvas smooth(12, 10, width);
        smooth.dc().SetSmoothLines(true);
        EXPECT_TRUE(smooth.dc().IsSmoothLines());
        for (Canvas* canvas : {&crisp, &smooth}) {
            CBrush ink(kInk);
            canvas->dc().FillRect(CRect(1, 1, 3, 9), &ink);
            canvas->dc().SelectStockObject(NULL_BRUSH);
            canvas->dc().Rectangle(CRect(4, 2, 11, 8));
        }
        EXPECT_EQ(smooth.image(), crisp.image()) << "width " << width;
    }
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SetSmoothLines(true);
    dc.CreateCompatibleDC(nullptr);
    EXPECT_FALSE(dc.IsSmoothLines()) << "a new context draws crisp lines";
}

} // namespace
