#include "view/ClipSegmentToPlane.h"

#include <gtest/gtest.h>

namespace {

const Vector3 kRight(1, 0, 0);
const Vector3 kNear(0, 0, 1);
constexpr double kTol = 1.000001;

struct Clip {
    Vector3 p1, p2;
    Vector3 n;
    double tol;
    bool kept;
    Vector3 q1, q2; // the ends afterwards
};

void PrintTo(const Clip& c, std::ostream* os) {
    *os << "(" << c.p1.x() << "," << c.p1.y() << "," << c.p1.z() << ")-(" << c.p2.x() << ","
        << c.p2.y() << "," << c.p2.z() << ")";
}

class ClipTable : public testing::TestWithParam<Clip> {};

TEST_P(ClipTable, CutsOrKeeps) {
    const Clip& c = GetParam();
    Vector3 a = c.p1;
    Vector3 b = c.p2;
    EXPECT_EQ(ClipSegmentToPlane(a, b, c.n, c.tol), c.kept);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a[i], c.q1[i], 1e-12) << "p1[" << i << "]";
        EXPECT_NEAR(b[i], c.q2[i], 1e-12) << "p2[" << i << "]";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Planes, ClipTable,
    testing::Values(
        // Inside: untouched.
        Clip{{-0.5, 0, -0.5}, {0.5, 0, -0.5}, kRight, kTol, true, {-0.5, 0, -0.5}, {0.5, 0, -0.5}},
        // The outer end is replaced, whichever it is.
        Clip{{0, 0, -0.5}, {3, 0, -0.5}, kRight, kTol, true, {0, 0, -0.5}, {kTol, 0, -0.5}},
        Clip{{2, 0, -0.5}, {0, 0, -0.5}, kRight, kTol, true, {kTol, 0, -0.5}, {0, 0, -0.5}},
        // Both ends on the plane are inside; both outside, or one on it and one
        // outside, are dropped and left as they were.
        Clip{{kTol, 0, 0}, {kTol, 1, 0}, kRight, kTol, true, {kTol, 0, 0}, {kTol, 1, 0}},
        Clip{{1.5, 0, 0}, {1.5, 1, 0}, kRight, kTol, false, {1.5, 0, 0}, {1.5, 1, 0}},
        Clip{{kTol, 0, 0}, {1.5, 0, 0}, kRight, kTol, false, {kTol, 0, 0}, {1.5, 0, 0}},
        // The near plane.
        Clip{{0, 0, 0.5}, {0, 0, -0.5}, kNear, 0.000001, true, {0, 0, 0.000001}, {0, 0, -0.5}},
        Clip{{0, 0, 0.5}, {0, 0, 2}, kNear, 0.000001, false, {0, 0, 0.5}, {0, 0, 2}},
        // The far plane.
        Clip{{0, 0, -0.5}, {0, 0, -2}, {0, 0, -1}, kTol, true, {0, 0, -0.5}, {0, 0, -kTol}}));

TEST(ClipSegmentToPlane, SecondCutStartsFromTheFirst) {
    // Cut by x >= -1.000001, then by y <= 1.000001: the second cut interpolates
    // between the already-cut end and the other one.
    Vector3 a(-3, 3, -0.5);
    Vector3 b(1, -1, -0.5);
    ASSERT_TRUE(ClipSegmentToPlane(a, b, Vector3(-1, 0, 0), kTol));
    EXPECT_DOUBLE_EQ(a.x(), -kTol);
    const Vector3 afterFirst = a;
    ASSERT_TRUE(ClipSegmentToPlane(a, b, Vector3(0, 1, 0), kTol));
    EXPECT_DOUBLE_EQ(a.y(), kTol);
    const double t = (kTol - afterFirst.y()) / (b.y() - afterFirst.y());
    EXPECT_DOUBLE_EQ(a.x(), afterFirst.x() * (1 - t) + b.x() * t);
}

} // namespace
