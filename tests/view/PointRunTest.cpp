// A run of points: its filling, its ball, and the side each point's normal
// turns to the camera's ray, against the plain formulas point by point.

#include "view/PointRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// A facing of 1 means that the normal points along the ray from the eye, 0 that it points against
// it, and -1 that the two are too near to right angles to tell. Each run is loaded twice, with
// normals and a rule and with neither, and the transformed coordinates must be the same both
// times.
TEST(PointRun, TellsEachPointsFacingAsThePlainFormulaDoes) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> counts(1, PointRun::kSize);
    const double cameraFrom[3][4] = {{0.8, -0.6, 0, 0.5}, {0.6, 0.8, 0, -1}, {0, 0, 1, -7}};
    // Normals of none, along an axis and at random; some exactly at right
    // angles to the ray.
    const auto normal = [&](int k, const Vector3& p, const double(&eye)[3]) {
        switch (k % 4) {
        case 0:
            return Vector3(0, 0, 0);
        case 1:
            return Vector3(0, 0, unit(random));
        case 2:
            // At right angles to p - eye: the x and y products are equal with opposite signs, so
            // with along 1 the dot product is exactly 0 and -1 is expected even when grazing2 is
            // 0.
            return Vector3(p.y() - eye[1], eye[0] - p.x(), 0);
        default:
            return Vector3(unit(random), unit(random), unit(random));
        }
    };
    int told[3] = {0, 0, 0};
    for (int round = 0; round < 400; ++round) {
        const int count = counts(random);
        const double eye[3] = {unit(random) * 3, unit(random) * 3, 4 + unit(random)};
        // With 0 the ray is -eye for every point, as in a parallel view; with 1 it runs from the
        // eye to the point.
        const double along = round % 3 == 0 ? 0.0 : 1.0;
        // The limit is on the squared cosine: 0.0004 asks for a cosine above 0.02 in size.
        // Infinity lets nothing through; with a zero normal the product is NaN, which compares
        // false.
        const double grazing2 = round % 5 == 0 ? HUGE_VAL : 0.02 * 0.02 * (round % 2);
        std::vector<Vector3> points;
        std::vector<Vector3> normals;
        for (int k = 0; k < count; ++k) {
            points.emplace_back(unit(random), unit(random), unit(random));
            normals.push_back(normal(k, points.back(), eye));
        }
        const FacingRule rule{{eye[0], eye[1], eye[2]}, along, grazing2};
        PointRun run;
        run.Load(count, points.data(), normals.data(), cameraFrom, &rule);
        PointRun plain;
        plain.Load(count, points.data(), nullptr, cameraFrom, nullptr);
        double middle[3];
        const double spread = run.BallAbout(middle);
        for (int k = 0; k < count; ++k) {
            const Vector3& p = points[static_cast<std::size_t>(k)];
            const Vector3& n = normals[static_cast<std::size_t>(k)];
            const double v[3] = {along * p.x() - eye[0], along * p.y() - eye[1],
                                 along * p.z() - eye[2]};
            const double dot = n.x() * v[0] + n.y() * v[1] + n.z() * v[2];
            const double nn = n.x() * n.x() + n.y() * n.y() + n.z() * n.z();
            const double vv = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
            const int expected = dot * dot > grazing2 * nn * vv ? (dot > 0 ? 1 : 0) : -1;
            EXPECT_EQ(run.facing[k], expected) << "round " << round << " point " << k;
            // Counts the answers -1, 0 and 1 in slots 0, 1 and 2, so that the checks at the end
            // can tell that each came up often.
            ++told[expected + 1];
            double distance2 = 0;
            for (int r = 0; r < 3; ++r) {
                const double(&m)[4] = cameraFrom[r];
                const double c = m[0] * p.x() + m[1] * p.y() + m[2] * p.z() + m[3];
                EXPECT_EQ(run.c[r][k], c);
                EXPECT_EQ(plain.c[r][k], c);
                distance2 += (c - middle[r]) * (c - middle[r]);
            }
            // The ball has to enclose the points; how tightly is not checked.
            EXPECT_LE(std::sqrt(distance2), spread);
        }
    }
    EXPECT_GT(told[0], 500);
    EXPECT_GT(told[1], 500);
    EXPECT_GT(told[2], 500);
}

} // namespace
