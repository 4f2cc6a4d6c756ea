#include "math/IdentityMatrix.h"
#include "math/Orthographic.h"
#include "math/Perspective.h"
#include "math/Rotation.h"
#include "math/Scaling.h"
#include "math/Translation.h"
#include "math/Vector4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

Vector4 Point(double x, double y, double z, double w = 1) {
    return Vector4(Vector3(x, y, z), w);
}

void ExpectNear(const Vector4& a, const Vector4& b) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(a[i], b[i], 1e-15) << "component " << i;
    }
}

// Every element that a builder does not name must be exactly zero.
void ExpectOnlyNamed(const Matrix4& m, std::initializer_list<std::pair<int, int>> named) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            bool isNamed = false;
            for (auto [nr, nc] : named) {
                isNamed |= nr == r && nc == c;
            }
            if (!isNamed) {
                EXPECT_EQ(m[r][c], 0.0) << r << "," << c;
            }
        }
    }
}

TEST(Scaling, ScalesPoints) {
    EXPECT_EQ(Vector4(Scaling(Vector3(2, 3, 4)) * Point(1, 1, 1)), Point(2, 3, 4));
    EXPECT_EQ(Matrix4(Scaling(Vector3(1, 1, 1))), Matrix4(IdentityMatrix<4>()));
    ExpectOnlyNamed(Scaling(Vector3(2, 3, 4)), {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
}

TEST(Translation, MovesPointsNotDirections) {
    const Translation t(Vector3(1, 2, 3));
    EXPECT_EQ(Vector4(t * Point(0, 0, 0)), Point(1, 2, 3));
    EXPECT_EQ(Vector4(t * Point(5, 5, 5, 0)), Point(5, 5, 5, 0));
    ExpectOnlyNamed(t, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {0, 3}, {1, 3}, {2, 3}});
}

TEST(Rotation, QuarterTurnsAreRightHanded) {
    constexpr double half = std::numbers::pi / 2;
    ExpectNear(Rotation(Vector3(0, 0, 1), half) * Point(1, 0, 0), Point(0, 1, 0));
    ExpectNear(Rotation(Vector3(1, 0, 0), half) * Point(0, 1, 0), Point(0, 0, 1));
    ExpectNear(Rotation(Vector3(0, 1, 0), half) * Point(0, 0, 1), Point(1, 0, 0));
}

// Bit for bit, not near: the view multiplies a rotation into its matrix on
// every mouse move of a drag, and the pictures after a drag are compared
// pixel for pixel, so the sums go in their one order, A + (I - A) cos + K sin
// from the left. The general axis (2, 3, 6) / 7 is where another order shows.
TEST(Rotation, SumsOuterProductCosineAndSineTermsInThatOrderBitForBit) {
    const struct {
        Vector3 a;
        double angle;
    } cases[] = {{Vector3(0.6, 0, 0.8), 0.3}, {Vector3(2.0 / 7, 3.0 / 7, 6.0 / 7), 1.1}};
    for (const auto& [a, angle] : cases) {
        SCOPED_TRACE(angle);
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        const Rotation r(a, angle);
        const double k[3][3] = {{0, -a.z(), a.y()}, {a.z(), 0, -a.x()}, {-a.y(), a.x(), 0}};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const double outer = a[i] * a[j];
                const double expected = outer + ((i == j ? 1.0 : 0.0) - outer) * c + k[i][j] * s;
                EXPECT_EQ(r[i][j], expected) << i << "," << j;
            }
        }
        ExpectOnlyNamed(
            r, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 3}});
        EXPECT_EQ(r[3][3], 1.0);
    }
}

TEST(Rotation, ZeroAngleIsIdentityAndZeroAxisScalesByCosine) {
    const Rotation none(Vector3(0, 1, 0), 0);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(none[i][j], i == j ? 1.0 : 0.0, 1e-15);
        }
    }
    const Rotation degenerate(Vector3(0, 0, 0), 1.0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(degenerate[i][i], std::cos(1.0));
    }
}

TEST(Perspective, ElementsAndDepths) {
    const Perspective p(std::numbers::pi / 2, 1, 1, 3);
    EXPECT_EQ(p[2][2], 1.5);
    EXPECT_EQ(p[2][3], -1.5);
    EXPECT_EQ(p[3][2], 1.0);
    EXPECT_EQ(p[3][3], 0.0);
    EXPECT_NEAR(p[0][0], 1, 1e-15);
    EXPECT_NEAR(p[1][1], 1, 1e-15);
    ExpectOnlyNamed(p, {{0, 0}, {1, 1}, {2, 2}, {2, 3}, {3, 2}});
    EXPECT_EQ(Vector4(p * Point(0, 0, 1)), Point(0, 0, 0, 1));
    EXPECT_EQ(Vector4(p * Point(0, 0, 3)), Point(0, 0, 3, 3));
}

// Where -zFar * zNear passes the largest double, the depth offset is the one
// of the depths scaled by a power of two, scaled back: exact, and finite.
TEST(Perspective, DepthsWhoseProductOverflowsScaleExactly) {
    for (const int power : {600, 900, 1019}) {
        const Perspective small(0.5, 1.25, -3.75, -6.75);
        const Perspective huge(0.5, 1.25, std::ldexp(-3.75, power), std::ldexp(-6.75, power));
        ASSERT_FALSE(std::isfinite(std::ldexp(-3.75, power) * std::ldexp(-6.75, power)));
        EXPECT_EQ(huge[2][3], std::ldexp(small[2][3], power)) << power;
        EXPECT_EQ(huge[2][2], small[2][2]) << power;
    }
}

// The power comes from the larger depth: one from a near depth below 2 would
// leave the product out of range.
TEST(Perspective, ANearDepthBelowTwoWithAHugeFarOneGivesAFiniteOffset) {
    const Perspective p(0.5, 1.25, -1.5, std::ldexp(-1.5, 1023));
    EXPECT_EQ(p[2][3], 1.5);
}

TEST(Perspective, EqualPlanesGiveNonFiniteRowTwo) {
    // Planes both at 0 too: a camera before its first placement has them.
    for (const double z : {2.0, 0.0, -1e300}) {
        const Perspective p(0.5, 1, z, z);
        EXPECT_FALSE(std::isfinite(p[2][2])) << z;
        EXPECT_FALSE(std::isfinite(p[2][3])) << z;
    }
}

// The near and far distances come negated, as Perspective takes them: depth
// 0 at the near plane and -1 at the far one, w always 1.
TEST(Orthographic, ElementsAndDepths) {
    const Orthographic o(2, 1.5, -1, -3);
    ExpectOnlyNamed(o, {{0, 0}, {1, 1}, {2, 2}, {2, 3}, {3, 3}});
    EXPECT_EQ(Vector4(o * Point(2, -2, -1)), Point(1, -1.5, 0, 1));
    EXPECT_EQ(Vector4(o * Point(-1, 0, -3)), Point(-0.5, 0, -1, 1));
    EXPECT_EQ(Vector4(o * Point(0, 0, -2)), Point(0, 0, -0.5, 1));
}

} // namespace
