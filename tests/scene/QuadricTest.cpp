#include "scene/Quadric.h"
#include "scene/SignedPow.h"
#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

bool SameBits(const Vector3& a, const Vector3& b) {
    for (int k = 0; k < 3; ++k) {
        if (std::memcmp(&a[k], &b[k], sizeof(double)) != 0) {
            return false;
        }
    }
    return true;
}

TEST(SignedPow, TheBaseGivesTheSign) {
    const struct {
        double a, b, expected;
    } cases[] = {
        {4, 0.5, 2}, {-4, 0.5, -2}, {-4, 2, -16},    {0, 0, -1},
        {2, 0, 1},   {0, 2, -0.0},  {8, 1.0 / 3, 2},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(SignedPow(c.a, c.b), c.expected) << c.a << " ^ " << c.b;
    }
    // Zero and below take -pow(-a, b): for b < 0 an infinity, of either sign.
    EXPECT_TRUE(std::isinf(SignedPow(0, -1)));
    EXPECT_TRUE(std::isinf(SignedPow(0, -2)));
    // A NaN base takes the second branch: -pow(NaN, 0) is -1.
    EXPECT_EQ(SignedPow(std::nan(""), 0), -1.0);
    EXPECT_TRUE(std::isnan(SignedPow(std::nan(""), 1)));
}

TEST(SignedPow, ExponentsZeroAndOneAgreeBitForBitWithPow) {
    const double bases[] = {0.0,
                            -0.0,
                            1e-310,
                            -1e-310,
                            0.7071067811865476,
                            -0.5,
                            1.0,
                            -1.0,
                            6.123233995736766e-17,
                            HUGE_VAL,
                            -HUGE_VAL,
                            std::nan("")};
    for (double b : {0.0, 1.0}) {
        for (double a : bases) {
            const double viaPow = a > 0 ? std::pow(a, b) : -std::pow(-a, b);
            const double got = SignedPow(a, b);
            if (std::isnan(viaPow)) {
                // Which NaN comes out is of no consequence.
                EXPECT_TRUE(std::isnan(got));
                continue;
            }
            EXPECT_EQ(std::memcmp(&got, &viaPow, sizeof got), 0) << a << " ^ " << b;
        }
    }
}

// The unit sphere of M = 4, P = 3, s = 2.
TEST(Quadric, UnitSphereHasTheExpectedNet) {
    const Quadric sphere(1, 1, 4, 3, 2);
    ASSERT_EQ(sphere.GetPolylineCount(), 7);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sphere.GetPointCount(i), 5);
    }
    for (int i = 4; i < 7; ++i) {
        EXPECT_EQ(sphere.GetPointCount(i), 9);
    }

    const double h = std::sqrt(0.5);
    const Vector3 meridian1[5] = {{0, 0, -1}, {0, h, -h}, {0, 1, 0}, {0, h, h}, {0, 0, 1}};
    for (int j = 0; j < 5; ++j) {
        const Vector3 p = sphere.GetPoint(1, j);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(p[k], meridian1[j][k], 1e-15) << "meridian 1, point " << j;
        }
    }
    // cos(pi / 2) is a tiny positive number, not 0.
    EXPECT_GT(sphere.GetPoint(1, 2).x(), 0.0);
    EXPECT_LT(sphere.GetPoint(1, 2).x(), 1e-16);

    EXPECT_EQ(sphere.GetPoint(0, 2), Vector3(1, 0, 0));

    // Parallel 5 is the equator, in steps of pi / 4 and closed.
    for (int j = 0; j < 9; ++j) {
        const Vector3 p = sphere.GetPoint(5, j);
        const double theta = (j % 8) * 3.141592653589793 / 4;
        EXPECT_NEAR(p.x(), std::cos(theta), 1e-15);
        EXPECT_NEAR(p.y(), std::sin(theta), 1e-15);
        EXPECT_EQ(p.z(), 0.0);
    }
    // The polar parallels shrink to loops at the poles.
    for (int j = 0; j < 9; ++j) {
        EXPECT_NEAR(std::hypot(sphere.GetPoint(4, j).x(), sphere.GetPoint(4, j).y()), 0, 1e-16);
        EXPECT_EQ(sphere.GetPoint(4, j).z(), -1.0);
        EXPECT_EQ(sphere.GetPoint(6, j).z(), 1.0);
    }
}

TEST(Quadric, EveryParallelEndsWhereItBegins) {
    const Quadric shapes[] = {{1, 1, 4, 3, 2}, {0.3, 2.5, 7, 5, 3}, {3, 0.2, 13, 4, 1}};
    for (const Quadric& q : shapes) {
        for (int i = q.GetMeridianCount(); i < q.GetPolylineCount(); ++i) {
            const int last = q.GetPointCount(i) - 1;
            EXPECT_TRUE(SameBits(q.GetPoint(i, 0), q.GetPoint(i, last))) << "parallel " << i;
        }
    }
}

TEST(Quadric, ALongitudeExponentOfZeroPutsMeridianZeroAtMinusA) {
    const Quadric q(1.5, 0, 4, 3, 2);
    for (int j = 0; j < q.GetPointCount(0); ++j) {
        const Vector3 p = q.GetPoint(0, j);
        // cos 0 = 1 gives C = 1; sin 0 = 0 exactly gives D = SignedPow(0, 0) = -1.
        EXPECT_EQ(p.y(), -p.x());
    }
}

TEST(Quadric, DegenerateCountsGiveTheirCountsAndPoints) {
    // No meridians: each parallel is one point, at longitude 0.
    const Quadric noMeridians(1, 1, 0, 3, 2);
    ASSERT_EQ(noMeridians.GetPolylineCount(), 3);
    EXPECT_EQ(noMeridians.GetPointCount(1), 1);
    EXPECT_EQ(noMeridians.GetPoint(1, 0), Vector3(1, 0, 0));
    const Quadric noSubdivision(1, 1, 4, 3, 0);
    EXPECT_EQ(noSubdivision.GetPointCount(0), -1);
    EXPECT_EQ(noSubdivision.GetPointCount(4), 1);
    EXPECT_EQ(noSubdivision.GetPoint(5, 0), Vector3(1, 0, 0));

    // No parallels: meridians of -1 points, of which none can be read.
    const Quadric noParallels(1, 1, 4, 0, 2);
    ASSERT_EQ(noParallels.GetPolylineCount(), 4);
    EXPECT_EQ(noParallels.GetPointCount(0), -1);
    ExpectThrown<CInvalidArgException>([&] { noParallels.GetPoint(0, 0); });

    EXPECT_EQ(Quadric(1, 1, 4, 1, 1).GetPointCount(0), 0);

    // A meridian of one point and a lone parallel have no latitude: NaN,
    // unless the latitude exponent is 0.
    const Vector3 single = Quadric(1, 1, 4, 2, 1).GetPoint(0, 0);
    EXPECT_TRUE(std::isnan(single.x()) && std::isnan(single.y()) && std::isnan(single.z()));
    const Vector3 flat = Quadric(0, 1, 4, 2, 1).GetPoint(0, 0);
    EXPECT_EQ(flat.z(), -1.0);
    EXPECT_TRUE(std::isnan(Quadric(1, 1, 4, 1, 2).GetPoint(4, 0).z()));
}

// Counts beyond the int range wrap as 32-bit arithmetic would, without
// undefined behaviour; the loader never builds such a quadric.
TEST(Quadric, HugeCountsWrapInsteadOfOverflowing) {
    const Quadric q(1, 1, 1, 65536, 65536);
    EXPECT_EQ(q.GetPointCount(0), -1); // 2^32 - 1
    EXPECT_EQ(q.GetPointCount(1), 65537);
    EXPECT_EQ(Quadric(1, 1, INT_MAX, INT_MAX, 1).GetPolylineCount(), -2);
}

struct BatchCase {
    double e1, e2;
    int meridians, parallels, subdivision;
};

void PrintTo(const BatchCase& c, std::ostream* os) {
    *os << "e " << c.e1 << ", " << c.e2 << "; M " << c.meridians << ", P " << c.parallels << ", s "
        << c.subdivision;
}

class QuadricBatch : public testing::TestWithParam<BatchCase> {};

// The batch call gives GetPoint's bits for whole polylines and for ranges cut
// anywhere, from the tables or, past their bound, without them.
TEST_P(QuadricBatch, GivesGetPointsBitsForEveryRange) {
    const BatchCase& c = GetParam();
    const Quadric q(c.e1, c.e2, c.meridians, c.parallels, c.subdivision);
    for (int i = 0; i < q.GetPolylineCount(); ++i) {
        const int n = q.GetPointCount(i);
        if (n <= 0) {
            continue;
        }
        // Long polylines: their two ends and a stretch in the middle.
        const int lo[] = {0, n / 2, n > 40 ? n - 20 : 0};
        for (int start : lo) {
            for (int piece : {1, 7, 20}) {
                const int count = std::min(piece, n - start);
                std::vector<Vector3> got(static_cast<std::size_t>(count));
                q.GetPoints(i, start, count, got.data());
                for (int k = 0; k < count; ++k) {
                    ASSERT_TRUE(SameBits(got[k], q.GetPoint(i, start + k)))
                        << "polyline " << i << ", point " << start + k;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, QuadricBatch,
                         testing::Values(BatchCase{1, 1, 4, 3, 2}, BatchCase{0.5, 2, 7, 5, 3},
                                         BatchCase{2, 0.3, 13, 4, 1}, BatchCase{0, 0, 6, 4, 2},
                                         BatchCase{1e-300, 5e-324, 5, 5, 2},
                                         BatchCase{1e-9, -1e-9, 3, 6, 4},
                                         BatchCase{-0.5, 3.5, 4, 4, 2},
                                         BatchCase{2.5, 0.7, 1, 1, 1}, BatchCase{1, 1, 4, 1, 2},
                                         BatchCase{1, 1, 4, 2, 1}, BatchCase{0, 1, 4, 2, 1},
                                         BatchCase{1, 1, 0, 3, 2}, BatchCase{1, 1, 4, 3, 0},
                                         BatchCase{1, 1, 2, 2, 2}, BatchCase{0.8, 1.7, 200, 200, 4},
                                         // Tables past their bound are not made.
                                         BatchCase{0.9, 1.1, Quadric::kMaxFactorTable + 3, 2, 1},
                                         BatchCase{1.3, 0.6, 2, Quadric::kMaxFactorTable, 1}));

TEST(Quadric, TabulatesOnlyTheFactorsItsPolylinesShare) {
    // Meridian latitudes s*P - 1, parallel longitudes s*M.
    EXPECT_EQ(Quadric(1, 1, 200, 200, 4).GetFactorTableSize(), 799 + 800);
    EXPECT_EQ(Quadric(1, 1, 0, 200, 4).GetFactorTableSize(), 0);
    EXPECT_EQ(Quadric(1, 1, 200, 0, 4).GetFactorTableSize(), 0);
    EXPECT_EQ(Quadric(1, 1, Quadric::kMaxFactorTable + 1, 2, 1).GetFactorTableSize(), 1);
    EXPECT_EQ(Quadric().GetFactorTableSize(), 0);
    // Copies share the tables of the same fields.
    const Quadric q(0.5, 2, 10, 10, 2);
    Quadric copy;
    copy = q;
    EXPECT_EQ(copy.GetFactorTableSize(), 19 + 20);
    Vector3 a[3];
    Vector3 b[3];
    q.GetPoints(12, 4, 3, a);
    copy.GetPoints(12, 4, 3, b);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(SameBits(a[k], b[k]));
    }
}

} // namespace

namespace {

// The count of a walk over the polylines, as any wireframe counts.
std::int64_t WalkedPoints(const Quadric& q) {
    std::int64_t points = 0;
    for (int i = 0; i < q.GetPolylineCount(); ++i) {
        points += std::max(q.GetPointCount(i), 0);
    }
    return points;
}

TEST(Quadric, CountsItsPointsInClosedFormAsTheWalkDoes) {
    const struct {
        int meridians, parallels, subdivision;
    } cases[] = {
        {8, 5, 2},
        {0, 3, 2},
        {3, 0, 2},
        {0, 0, 5},
        {4, 3, 0},
        {1, 1, 1},
        {5, 1, 2},
        {2, 2, 1},
        {7, 9, 3},
        {200, 200, 4},
        // Meridians of 2^32 - 1 points, which GetPointCount reports as -1.
        {1, 65536, 65536},
    };
    for (const auto& c : cases) {
        const Quadric q(1, 1, c.meridians, c.parallels, c.subdivision);
        EXPECT_EQ(q.CountPoints(), WalkedPoints(q))
            << c.meridians << " " << c.parallels << " " << c.subdivision;
    }
    // Beyond what a walk can afford: 2^31 - 2 meridians of no point and one
    // parallel of 2^31 - 1 points.
    EXPECT_EQ(Quadric(1, 1, INT_MAX - 1, 1, 1).CountPoints(), std::int64_t{INT_MAX});
}

// The inside-outside function of the unit superquadric and its gradient by
// central differences.
Vector3 Gradient(double e1, double e2, const Vector3& p) {
    const auto f = [&](double x, double y, double z) {
        return std::pow(std::pow(std::fabs(x), 2 / e2) + std::pow(std::fabs(y), 2 / e2), e2 / e1) +
               std::pow(std::fabs(z), 2 / e1);
    };
    constexpr double h = 1e-7;
    return Vector3((f(p.x() + h, p.y(), p.z()) - f(p.x() - h, p.y(), p.z())) / (2 * h),
                   (f(p.x(), p.y() + h, p.z()) - f(p.x(), p.y() - h, p.z())) / (2 * h),
                   (f(p.x(), p.y(), p.z() + h) - f(p.x(), p.y(), p.z() - h)) / (2 * h));
}

// Each normal points where the inside-outside function grows, tabulated or
// not; at the edges and apexes of exponents of 2 there is none.
TEST(Quadric, NormalsPointWhereTheInsideOutsideFunctionGrows) {
    const struct {
        double e1, e2;
        int meridians, parallels, subdivision;
    } cases[] = {
        {1, 1, 12, 9, 2},   {0.5, 0.7, 12, 9, 2}, {1.6, 0.3, 16, 11, 3},   {2, 0.3, 12, 9, 2},
        {0.5, 2, 12, 9, 2}, {1.2, 1.8, 12, 9, 2}, {0.7, 0.4, 3, 2, 40000}, // polylines too long for
                                                                           // the tables
    };
    for (const auto& c : cases) {
        const Quadric q(c.e1, c.e2, c.meridians, c.parallels, c.subdivision);
        int compared = 0;
        int edges = 0;
        for (int i = 0; i < q.GetPolylineCount(); ++i) {
            const int n = q.GetPointCount(i);
            const int step = std::max(n / 200, 1);
            std::vector<Vector3> points(static_cast<std::size_t>(n));
            std::vector<Vector3> normals(static_cast<std::size_t>(n));
            q.GetPoints(i, 0, n, points.data());
            q.GetNormals(i, 0, n, normals.data());
            for (int j = 0; j < n; j += step) {
                const Vector3& p = points[static_cast<std::size_t>(j)];
                const Vector3& normal = normals[static_cast<std::size_t>(j)];
                if (normal.dot(normal) == 0) {
                    ++edges;
                    EXPECT_GE(std::max(c.e1, c.e2), 1.5) << i << ", " << j;
                    continue;
                }
                const Vector3 g = Gradient(c.e1, c.e2, p);
                // Too near an axis for the differences to mean anything.
                if (std::min({std::fabs(p.x()), std::fabs(p.y()), std::fabs(p.z())}) < 1e-3) {
                    continue;
                }
                ++compared;
                const double cosine = g.dot(normal) / std::sqrt(g.dot(g) * normal.dot(normal));
                EXPECT_GT(cosine, 0.9999) << c.e1 << " " << c.e2 << " point " << i << ", " << j;
            }
        }
        EXPECT_GT(compared, 20) << c.e1 << " " << c.e2;
        if (c.e1 == 2 || c.e2 == 2) {
            EXPECT_GT(edges, 0) << c.e1 << " " << c.e2;
        }
    }
    // Part of a polyline, as GetPoints takes it.
    const Quadric q(0.5, 0.7, 12, 9, 2);
    Vector3 whole[17];
    Vector3 part[5];
    q.GetNormals(13, 0, 17, whole);
    q.GetNormals(13, 11, 5, part);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(part[k], whole[11 + k]);
    }
    ExpectThrown<CInvalidArgException>([&] { q.GetNormals(13, 22, 5, part); });
}

} // namespace
