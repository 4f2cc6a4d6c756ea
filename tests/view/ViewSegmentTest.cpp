// A segment drawn by the view: where it lands in pixels and how the planes of
// the view volume cut it.

#include "platform/draw/CBitmap.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/GdiConstants.h"
#include "platform/draw/QtPixels.h"
#include "tests/view/PaintedPixels.h"
#include "tests/view/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace {

using painted::PaintedColumns;
using painted::PaintedCount;

// A segment in normalized coordinates drawn by a view of the default
// 800 x 600 picture (viewport 16, 16, 784, 584) into a white picture.
class SegmentTest : public testing::Test {
protected:
    SegmentTest() {
        fixture.Start();
        dc.CreateCompatibleDC(nullptr);
        picture.CreateCompatibleBitmap(&dc, 800, 600);
        dc.SelectObject(&picture);
        dc.FillRect(CRect(0, 0, 800, 600), GetSysColorBrush(COLOR_WINDOW));
    }

    QImage Draw(Vector3 a, Vector3 b) {
        fixture.view.DrawSegment(dc, a, b);
        return pixel::Of(picture.GetImage());
    }

    ViewFixture fixture;
    CDC dc;
    CBitmap picture;
};

TEST_F(SegmentTest, InsideIsMappedToPixelsWithoutItsEndPixel) {
    const QImage& image = Draw({-0.5, 0, -0.5}, {0.5, 0, -0.5});
    // Columns 207.75 and 591.25 round to 208 and 591; row 299.5 to 300.
    // The end pixel is left out.
    EXPECT_EQ(PaintedColumns(image, 300), std::make_pair(208, 590));
    EXPECT_EQ(PaintedCount(image), 591 - 208);
}

TEST_F(SegmentTest, CutAtTheRightPlaneEndsOnTheLastColumn) {
    // Cut at x = 1.000001, column 783.0003835: 783. x = 0 is column 399.5: 400.
    // Whichever end is cut, the line goes from the first end towards the
    // second and leaves the second's pixel out.
    EXPECT_EQ(PaintedColumns(Draw({0, 0, -0.5}, {3, 0, -0.5}), 300), std::make_pair(400, 782));
    dc.FillRect(CRect(0, 0, 800, 600), GetSysColorBrush(COLOR_WINDOW));
    EXPECT_EQ(PaintedColumns(Draw({2, 0, -0.5}, {0, 0, -0.5}), 300), std::make_pair(401, 783));
}

TEST_F(SegmentTest, RightEdgeMapsToTheLastColumnInsideTheFrame) {
    // A vertical segment on x = 1: column left + W - 1 = 783.
    const QImage& image = Draw({1, -0.5, -0.5}, {1, 0.5, -0.5});
    EXPECT_EQ(PaintedColumns(image, 300), std::make_pair(783, 783));
}

TEST_F(SegmentTest, OutsideBehindOrNotFiniteDrawsNothing) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<Vector3, Vector3> segments[] = {
        {{1.5, 0, -0.5}, {1.5, 0.5, -0.5}},    // beyond the right plane
        {{1.000001, 0, -0.5}, {1.5, 0, -0.5}}, // one end on it, one beyond
        {{0, 0, 0.5}, {0.2, 0, 2}},            // behind the near plane
        {{0, 0, -1.5}, {0.2, 0, -2}},          // beyond the far plane
        {{inf, 0, -0.5}, {0, 0, -0.5}},        // a point at w = 0
        {{0, nan, -0.5}, {0, 0, -0.5}},
        {{0, 0, -0.5}, {-inf, -inf, -inf}},
    };
    for (const auto& [a, b] : segments) {
        EXPECT_EQ(PaintedCount(Draw(a, b)), 0) << a.x() << "," << a.y() << "," << a.z();
    }
}

// Every plane of the view volume keeps a segment that lies on it at its
// tolerance and drops one a little beyond: 1.000001 across and at the far
// plane, 0.000001 at the near plane.
TEST_F(SegmentTest, EachPlaneKeepsWhatLiesOnItsToleranceAndDropsWhatLiesBeyond) {
    const struct {
        const char* plane;
        int axis;     // the coordinate the plane bounds
        double limit; // where it lies, tolerance included
        double beyond;
    } planes[] = {
        {"left", 0, -1.000001, -1.0000015},   {"right", 0, 1.000001, 1.0000015},
        {"bottom", 1, -1.000001, -1.0000015}, {"top", 1, 1.000001, 1.0000015},
        {"near", 2, 0.000001, 0.0000015},     {"far", 2, -1.000001, -1.0000015},
    };
    for (const auto& p : planes) {
        for (const bool inside : {true, false}) {
            // Along an axis across the plane's, in the middle of the volume.
            Vector3 a(0, 0, -0.5);
            Vector3 b(0, 0, -0.5);
            const int along = p.axis == 0 ? 1 : 0;
            a[along] = -0.5;
            b[along] = 0.5;
            a[p.axis] = b[p.axis] = inside ? p.limit : p.beyond;
            dc.FillRect(CRect(0, 0, 800, 600), GetSysColorBrush(COLOR_WINDOW));
            EXPECT_EQ(PaintedCount(Draw(a, b)) > 0, inside)
                << p.plane << (inside ? " on its tolerance" : " beyond it");
        }
    }
}

TEST_F(SegmentTest, NearPlaneCutKeepsTheFrontPart) {
    const QImage& image = Draw({0, 0, 0.5}, {0.5, 0, -0.5});
    // The cut at z = 0.000001 lies half way: x = 0.2499995 (column 495.37).
    const auto [first, last] = PaintedColumns(image, 300);
    EXPECT_EQ(first, 495);
    EXPECT_EQ(last, 590);
}

} // namespace
