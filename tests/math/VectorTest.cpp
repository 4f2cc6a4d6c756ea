/*
 * Checks vectors of several sizes: index tests, arithmetic, construction from a shorter vector,
 * conversion to whole pixels, interpolation and the finiteness test. Comparisons are exact because
 * the rounding is part of what is checked: how a division rounds, in which order a dot product
 * adds, and which way toPoint cuts.
 */
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Runs f, expects it to throw a CInvalidArgException by pointer, and frees it.
template <typename F>
void ExpectInvalidArg(F f) {
    ExpectThrown<CInvalidArgException>(f);
}

TEST(Vector, DefaultIsZero) {
    const Vector<3> v;
    const Vector3 w;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v[i], 0.0);
        EXPECT_EQ(w[i], 0.0);
    }
}

TEST(Vector, IndexOutOfRangeThrowsAndChangesNothing) {
    Vector<3> v;
    v[0] = 1;
    ExpectInvalidArg([&] { v[RunTimeIndex(-1)] = 5; });
    ExpectInvalidArg([&] { v[RunTimeIndex(3)] = 5; });
    // The cast selects the const operator, so reading is tested for its bounds as well as writing.
    ExpectInvalidArg([&] { (void)static_cast<const Vector<3>&>(v)[RunTimeIndex(3)]; });
    EXPECT_EQ(v, Vector3(1, 0, 0));
    // The limit follows the vector's size: index 1 is valid in a Vector<3> but already past the
    // end here.
    Vector<1> one;
    ExpectInvalidArg([&] { one[RunTimeIndex(1)] = 0; });
}

TEST(Vector, ArithmeticIsComponentWise) {
    const Vector3 a(1, 2, 3);
    const Vector3 b(4, 5, 6);
    EXPECT_EQ(Vector3(a + b), Vector3(5, 7, 9));
    EXPECT_EQ(Vector3(a - b), Vector3(-3, -3, -3)); // receiver minus argument
    EXPECT_EQ(Vector3(a.mulComponents(b)), Vector3(4, 10, 18));
    EXPECT_EQ(Vector3(a * 2), Vector3(2, 4, 6));
    EXPECT_EQ(Vector3(2 * a), Vector3(2, 4, 6));
    EXPECT_EQ(Vector3(b / 2), Vector3(2, 2.5, 3));
    EXPECT_EQ(a.dot(b), 32.0);
}

TEST(Vector, DivisionIsTrueDivisionNotReciprocal) {
    // 0.1 / 3 and 0.1 * (1 / 3.0) differ in the last bit.
    const Vector3 v(0.1, 1, 1);
    EXPECT_EQ(Vector3(v / 3.0).x(), 0.1 / 3.0);
    // Division by zero is not refused and follows floating-point rules: 1 and -1 give the two
    // infinities and 0 / 0 gives NaN. NaN is unequal even to itself, so z needs isnan instead of a
    // comparison.
    const Vector3 inf = Vector3(Vector3(1, -1, 0) / 0.0);
    EXPECT_EQ(inf.x(), HUGE_VAL);
    EXPECT_EQ(inf.y(), -HUGE_VAL);
    EXPECT_TRUE(std::isnan(inf.z()));
}

TEST(Vector, DotSumsInIndexOrder) {
    // (1e16 + 1) - 1e16 is 0 in doubles, while 1e16 - 1e16 + 1 is 1.
    const Vector3 a(1e16, 1, -1e16);
    // With ones as the other factor, the dot product is the plain sum of the components, so only
    // the order of adding decides the result.
    const Vector3 ones(1, 1, 1);
    EXPECT_EQ(a.dot(ones), 0.0);
    const Vector3 b(1e16, -1e16, 1);
    EXPECT_EQ(b.dot(ones), 1.0);
}

TEST(Vector, ConstructionFromShorterVector) {
    const Vector4 h(Vector3(1, 2, 3), 1.0);
    EXPECT_EQ(h, Vector4(Vector<4>(Vector3(1, 2, 3), 1)));
    EXPECT_EQ(h.x(), 1);
    EXPECT_EQ(h.w(), 1);
    const Vector3 p(Vector2(4, 5), 0.0);
    EXPECT_EQ(p, Vector3(4, 5, 0));
}

TEST(Vector2, PerpendicularAndDot) {
    const Vector2 v(3, 4);
    // Takes (x, y) to (-y, x), a quarter turn. The opposite turn would give (4, -3).
    EXPECT_EQ(v.perpendicular(), Vector2(-4, 3));
    EXPECT_EQ(v.dot(v), 25.0);
    EXPECT_EQ(Vector2(CPoint(-2, 7)), Vector2(-2, 7));
    EXPECT_EQ(Vector2(CSize(640, 480)), Vector2(640, 480));
}

struct ToPointCase {
    double x, y;
    CPoint expected;
};

void PrintTo(const ToPointCase& c, std::ostream* os) {
    *os << "(" << c.x << ", " << c.y << ")";
}

class ToPoint : public testing::TestWithParam<ToPointCase> {};

TEST_P(ToPoint, AddsHalfAndTruncatesTowardZero) {
    const auto& c = GetParam();
    EXPECT_EQ(Vector2(c.x, c.y).toPoint(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToPoint,
                         testing::Values(ToPointCase{2.5, 2.49, {3, 2}},
                                         ToPointCase{-0.5, -0.4, {0, 0}},
                                         ToPointCase{-1.7, -2.5, {-1, -2}},
                                         ToPointCase{-1.2, 207.75, {0, 208}},
                                         ToPointCase{591.25, 299.5, {591, 300}},
                                         // Out of range and NaN are clamped, never undefined.
                                         ToPointCase{1e300, -1e300, {2147483647, -2147483647 - 1}},
                                         ToPointCase{NAN, HUGE_VAL, {0, 2147483647}}));

TEST(Lerp, EndsAndMidpoint) {
    const Vector3 a(0, 2, -4);
    const Vector3 b(2, 4, 4);
    // The ends must come back exactly, not just nearly. Halfway, the components are 0 + 1, 2 + 1
    // and -4 + 4.
    EXPECT_EQ(lerp(a, b, 0), a);
    EXPECT_EQ(lerp(a, b, 1), b);
    EXPECT_EQ(lerp(a, b, 0.5), Vector3(1, 3, 0));
}

} // namespace

TEST(Vector, IsFiniteOnlyWithoutInfinitiesAndNaNs) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 1e308 is close to the largest double but still finite. A test that squared the components
    // first would overflow and wrongly refuse it.
    EXPECT_TRUE(Vector3(1, -2, 1e308).isFinite());
    for (int k = 0; k < 3; ++k) {
        for (const double bad : {inf, -inf, nan}) {
            // A new vector each time leaves exactly one bad component, so every position has to be
            // tested on its own.
            Vector3 v(1, 2, 3);
            v[k] = bad;
            EXPECT_FALSE(v.isFinite()) << k << " " << bad;
        }
    }
}
