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
        // The sphere first, whose inside is the ball.
        const double e1 = shape == 0 ? 1 : exponent(random);
        const double e2 = shape == 0 ? 1 : exponent(random);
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

} // namespace
