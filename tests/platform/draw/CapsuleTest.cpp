// The cut of a wide line's segment to the image grown by a margin: ends
// inside it, on its edge included, stay to the last bit; ends outside move
// onto the edge the segment crosses; a segment wholly outside is dropped.

#include "platform/draw/Capsule.h"

#include <gtest/gtest.h>

namespace {

struct CutCase {
    double ax, ay, bx, by;
    bool kept;
    double cx0, cy0, cx1, cy1;
};

TEST(Capsule, CutKeepsTheEndsInsideAndMovesTheOthersOntoTheEdge) {
    // An image of 100 x 80 pixels grown by 3: x from -3 to 102, y from -3 to 82.
    const CutCase cases[] = {
        {10.5, 20, 50, 60.5, true, 10.5, 20, 50, 60.5},
        {-3, -3, 102, 82, true, -3, -3, 102, 82},
        {101.5, 81.5, -2.5, 0.5, true, 101.5, 81.5, -2.5, 0.5},
        {50, 40, 500, 40, true, 50, 40, 102, 40},
        {-1000, 40, 50, 40, true, -3, 40, 50, 40},
        {60, 90, 60, 10, true, 60, 82, 60, 10},
        {-10, 40, 200, 40, true, -3, 40, 102, 40},
        {200, 0, 300, 0, false, 200, 0, 300, 0},
        {0, -50, 0, -4, false, 0, -50, 0, -4},
    };
    for (const CutCase& c : cases) {
        double ax = c.ax;
        double ay = c.ay;
        double bx = c.bx;
        double by = c.by;
        ASSERT_EQ(Capsule::Cut(ax, ay, bx, by, 100, 80, 3.0), c.kept)
            << c.ax << "," << c.ay << " - " << c.bx << "," << c.by;
        if (!c.kept) {
            continue;
        }
        EXPECT_DOUBLE_EQ(ax, c.cx0) << c.ax << "," << c.ay << " - " << c.bx << "," << c.by;
        EXPECT_DOUBLE_EQ(ay, c.cy0) << c.ax << "," << c.ay << " - " << c.bx << "," << c.by;
        EXPECT_DOUBLE_EQ(bx, c.cx1) << c.ax << "," << c.ay << " - " << c.bx << "," << c.by;
        EXPECT_DOUBLE_EQ(by, c.cy1) << c.ax << "," << c.ay << " - " << c.bx << "," << c.by;
        const bool inside = c.ax == c.cx0 && c.ay == c.cy0 && c.bx == c.cx1 && c.by == c.cy1;
        if (inside) {
            EXPECT_TRUE(ax == c.ax && ay == c.ay && bx == c.bx && by == c.by)
                << "an uncut segment must keep its ends bit for bit";
        }
    }
}

} // namespace
