// Whether a segment passes through the inside of a superquadric, against the
// least value of the inside-outside function along it found by a long
// ternary search (F along a line falls and then rises for exponents up to 2),
// on segments that pass near the surface: within, just outside, grazing.

#include "view/SuperquadricSolid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

double F(double e1, double e2, const double (&u)[3]) {
    return std::pow(std::pow(std::fabs(u[0]), 2 / e2) + std::pow(std::fabs(u[1]), 2 / e2),
                    e2 / e1) +
           std::pow(std::fabs(u[2]), 2 / e1);
}

// The least F on the segment a .. b, unit coordinates.
double LeastF(double e1, double e2, const double (&a)[3], const double (&b)[3]) {
    const auto at = [&](double t) {
        const double u[3] = {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]),
                             a[2] + t * (b[2] - a[2])};
        return F(e1, e2, u);
    };
    double lo = 0;
    double hi = 1;
    for (int k = 0; k < 200; ++k) {
        const double m1 = lo + (hi - lo) / 3;
        const double m2 = hi - (hi - lo) / 3;
        (at(m1) < at(m2) ? hi : lo) = at(m1) < at(m2) ? m2 : m1;
    }
    return std::min({at(0), at(1), at((lo + hi) / 2)});
}

TEST(SuperquadricSolid, ASegmentIsBlockedExactlyWhereTheInsideOutsideFunctionDipsBelowOne) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> exponent(0.2, 2.0);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_real_distribution<double> near(0.6, 1.4);
    // Camera space is unit space scaled by (0.5, 2, 1) and moved by (1, -2, 3).
    const double unitFromCamera[3][4] = {{2, 0, 0, -2}, {0, 0.5, 0, 1}, {0, 0, 1, -3}};
    const double cameraFromUnit[3][4] = {{0.5, 0, 0, 1}, {0, 2, 0, -2}, {0, 0, 1, 3}};
    int blocked = 0;
    int clear = 0;
    for (int shape = 0; shape < 40; ++shape) {
        // The sphere first, whose inside is the ball, then two shapes of
        // e1 = 1 whose insides are no ball: sections across z nearly square,
        // and diamonds.
        constexpr double kFirst[3][2] = {{1, 1}, {1, 0.3}, {1, 2}};
        const double e1 = shape < 3 ? kFirst[shape][0] : exponent(random);
        const double e2 = shape < 3 ? kFirst[shape][1] : exponent(random);
        SuperquadricSolid solid(e1, e2, unitFromCamera, false);
        solid.SetBounds(cameraFromUnit);
        for (int n = 0; n < 400; ++n) {
            // A point about the surface and a line through it.
            double q[3] = {unit(random), unit(random), unit(random)};
            const double scale = near(random) / std::pow(F(e1, e2, q), e1 / 2);
            double d[3] = {unit(random), unit(random), unit(random)};
            double a[3];
            double b[3];
            for (int r = 0; r < 3; ++r) {
                q[r] *= scale;
                a[r] = q[r] - 3 * d[r];
                b[r] = q[r] + 2 * d[r];
            }
            const double least = LeastF(e1, e2, a, b);
            if (std::fabs(least - 1) < 1e-6) {
                continue;
            }
            double eye[3];
            double c[3];
            for (int r = 0; r < 3; ++r) {
                const double(&m)[4] = cameraFromUnit[r];
                eye[r] = m[0] * a[0] + m[1] * a[1] + m[2] * a[2] + m[3];
                c[r] = m[0] * b[0] + m[1] * b[1] + m[2] * b[2] + m[3];
            }
            const bool expected = least < 1;
            (expected ? blocked : clear) += 1;
            EXPECT_EQ(solid.Blocks(eye, c, 1), expected)
                << "e1 " << e1 << " e2 " << e2 << " least F " << least;
        }
    }
    EXPECT_GT(blocked, 2000);
    EXPECT_GT(clear, 2000);
}

// An exponent of 0 puts every point on the edges of the cube and a singular
// map flattens the shape: neither has an inside, and neither hides a line.
TEST(SuperquadricSolid, NoInsideWithAnExponentOfZeroOrASingularMap) {
    const double unitFromCamera[3][4] = {{2, 0, 0, -2}, {0, 0.5, 0, 1}, {0, 0, 1, -3}};
    const double cameraFromUnit[3][4] = {{0.5, 0, 0, 1}, {0, 2, 0, -2}, {0, 0, 1, 3}};
    // From the camera's origin through the centre and on beyond it.
    const double eye[3] = {0, 0, 0};
    const double beyond[3] = {2, -4, 6};
    const struct {
        double e1, e2;
        bool singular;
    } cases[] = {{0, 1, false}, {1, 0, false}, {0, 0, false}, {1, 1, true}};
    for (const auto& c : cases) {
        SuperquadricSolid solid(c.e1, c.e2, unitFromCamera, c.singular);
        solid.SetBounds(cameraFromUnit);
        EXPECT_FALSE(solid.IsSolid()) << c.e1 << " " << c.e2 << " " << c.singular;
        EXPECT_FALSE(solid.Blocks(eye, beyond, 1)) << c.e1 << " " << c.e2 << " " << c.singular;
    }
    SuperquadricSolid sphere(1, 1, unitFromCamera, false);
    sphere.SetBounds(cameraFromUnit);
    EXPECT_TRUE(sphere.Blocks(eye, beyond, 1));
}

// Camera space is unit space scaled by (0.5, 2, 1.5), turned about z and
// moved, so that the balls come from a map that is no plain scaling.
struct TurnedMap {
    TurnedMap() {
        const double c = std::cos(0.7);
        const double s = std::sin(0.7);
        const double scale[3] = {0.5, 2, 1.5};
        const double turn[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
        for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 3; ++k) {
                cameraFromUnit[r][k] = turn[r][k] * scale[k];
                unitFromCamera[k][r] = turn[r][k] / scale[k];
            }
            cameraFromUnit[r][3] = kMove[r];
        }
        for (int k = 0; k < 3; ++k) {
            unitFromCamera[k][3] =
                -(unitFromCamera[k][0] * kMove[0] + unitFromCamera[k][1] * kMove[1] +
                  unitFromCamera[k][2] * kMove[2]);
        }
    }
    void ToUnit(const double (&c)[3], double (&u)[3]) const {
        for (int r = 0; r < 3; ++r) {
            const double(&m)[4] = unitFromCamera[r];
            u[r] = m[0] * c[0] + m[1] * c[1] + m[2] * c[2] + m[3];
        }
    }
    static constexpr double kMove[3] = {1, -2, 6};
    double cameraFromUnit[3][4];
    double unitFromCamera[3][4];
};

// MissesAll, BlocksAll and SearchAll speak for every segment from the eye to
// a point within the spread of c, from the camera's origin and as parallel
// rays.
TEST(SuperquadricSolid, ABallOfSegmentsMissesOrIsBlockedWholeOnlyWhenEachOfItsSegmentsIs) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> exponent(0.2, 2.0);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_real_distribution<double> width(0, 0.6);
    const TurnedMap map;
    int misses = 0;
    int blocks = 0;
    // What only the search told: missed, blocked.
    int found[2] = {0, 0};
    for (int shape = 0; shape < 30; ++shape) {
        const double e1 = shape == 0 ? 1 : exponent(random);
        const double e2 = shape == 0 ? 1 : exponent(random);
        SuperquadricSolid solid(e1, e2, map.unitFromCamera, false);
        solid.SetBounds(map.cameraFromUnit);
        for (int n = 0; n < 200; ++n) {
            const bool parallel = n % 2 == 1;
            // Anywhere about the solid, or behind it as the camera sees it.
            const bool behind = n % 4 >= 2;
            const double back = 1.3 + 0.5 * unit(random);
            const double* centre = behind ? TurnedMap::kMove : nullptr;
            double middle[3];
            for (int r = 0; r < 3; ++r) {
                middle[r] = behind ? centre[r] * (parallel ? 1 : back) + 0.3 * unit(random)
                                   : TurnedMap::kMove[r] + 4 * unit(random);
            }
            if (behind && parallel) {
                middle[2] -= 3 * back;
            }
            const double spread = width(random) * (behind ? 0.4 : 1);
            const double eye[3] = {parallel ? middle[0] : 0, parallel ? middle[1] : 0,
                                   parallel ? middle[2] + 20 : 0};
            const bool missesAll = solid.MissesAll(eye, middle, spread);
            const bool blocksAll = solid.BlocksAll(eye, middle, spread);
            ASSERT_FALSE(missesAll && blocksAll);
            const int searched = solid.SearchAll(eye, middle, spread);
            if (missesAll || blocksAll) {
                EXPECT_NE(searched, missesAll ? 1 : 0);
                (missesAll ? misses : blocks) += 1;
            } else if (searched >= 0) {
                ++found[searched];
            }
            const int all = missesAll ? 0 : blocksAll ? 1 : searched;
            if (all < 0) {
                continue;
            }
            for (int k = 0; k < 8; ++k) {
                // A point within the spread, the first on its edge.
                double d[3] = {unit(random), unit(random), unit(random)};
                const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                const double reach = spread * (k == 0 ? 0.999 : width(random) / 0.6) / length;
                double c[3];
                double from[3];
                for (int r = 0; r < 3; ++r) {
                    c[r] = middle[r] + d[r] * reach;
                    from[r] = parallel ? c[r] + (r == 2 ? 20 : 0) : 0;
                }
                double a[3];
                double b[3];
                map.ToUnit(from, a);
                map.ToUnit(c, b);
                const double least = LeastF(e1, e2, a, b);
                EXPECT_EQ(least < 1, all == 1)
                    << "e1 " << e1 << " e2 " << e2 << " least F " << least;
            }
        }
    }
    EXPECT_GT(misses, 300);
    EXPECT_GT(blocks, 300);
    EXPECT_GT(found[0], 300) << found[1];
    EXPECT_GT(found[1], 300) << found[0];
}

} // namespace
