// The segment projector's lines against the straightforward ones.

#include "view/SegmentProjector.h"
#include "math/IdentityMatrix.h"
#include "math/Vector4.h"
#include "scene/Quadric.h"
#include "tests/view/PointList.h"
#include "tests/view/StraightforwardLines.h"
#include "view/Camera.h"
#include "view/ViewVolume.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

namespace {

// Matrices under which the points are their own normalized coordinates (w =
// 1), also with -0 for the last entry of the first rows (where only the sum's
// leading +0.0 turns a sum of -0 terms into +0), or reach w = 0, or are seen
// through the camera.
std::vector<Matrix4> Matrices(const Camera& camera) {
    Matrix4 wIsZ = IdentityMatrix<4>();
    wIsZ[3] = Vector<4>(Vector3(0, 0, 1), 0); // w = z: 0 on z = 0, negative in front
    Matrix4 negativeZero = IdentityMatrix<4>();
    for (int r = 0; r < 3; ++r) {
        negativeZero[r][3] = -0.0;
    }
    return {IdentityMatrix<4>(), negativeZero, wIsZ, camera.GetSceneMatrix()};
}

// Random polylines of edge values and ordinary points through each matrix.
TEST(SegmentProjector, DrawsTheStraightforwardLinesOfEverySegment) {
    const Camera camera = SmallCamera();
    std::mt19937 random(8);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kEdgeValues) - 1);
    std::uniform_real_distribution<double> ordinary(-2.0, 2.0);
    std::bernoulli_distribution edge(0.4);
    const auto coordinate = [&] {
        return edge(random) ? kEdgeValues[pick(random)] : ordinary(random);
    };
    for (const Matrix4& m : Matrices(camera)) {
        for (int round = 0; round < 20; ++round) {
            std::vector<std::vector<Vector3>> polylines;
            // Lengths around the projector's blocks of 256 segments.
            for (int length : {0, 1, 2, 3, 40, 256, 257, 258, 600}) {
                std::vector<Vector3> points;
                for (int k = 0; k < length; ++k) {
                    points.emplace_back(coordinate(), coordinate(), coordinate());
                }
                polylines.push_back(points);
            }
            const PointList w(polylines);
            ASSERT_EQ(Fast(camera, w, m), Straightforward(camera, w, m)) << "round " << round;
        }
    }
}

// Bits of a coordinate; every NaN alike.
std::uint64_t BitsOf(double v) {
    return std::isnan(v) ? 0x7FF8000000000000u : std::bit_cast<std::uint64_t>(v);
}

// The straightforward product, division by |w|, masks and pixel of each
// point, to the last bit.
void ExpectStraightforwardPoints(SegmentProjector& projector, const Camera& camera,
                                 const Matrix4& m, const std::vector<Vector3>& points) {
    const int count = static_cast<int>(points.size());
    const std::vector<SegmentProjector::Projected> got = projector.Inspect(points.data(), count);
    ASSERT_EQ(got.size(), points.size());
    for (int k = 0; k < count; ++k) {
        const Vector4 h = m * Vector4(points[k], 1);
        const Vector3 p = Vector3(Vector3(h.x(), h.y(), h.z()) / std::fabs(h.w()));
        const SegmentProjector::Projected& q = got[static_cast<std::size_t>(k)];
        for (int c = 0; c < 3; ++c) {
            ASSERT_EQ(BitsOf(q.normalized[c]), BitsOf(p[c]))
                << "point " << k << " of " << count << ", coordinate " << c;
        }
        const bool finite = std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z());
        ASSERT_EQ(q.inside, finite ? ViewVolume::InsideMask(p.x(), p.y(), p.z())
                                   : SegmentProjector::kNotFinite)
            << "point " << k << " of " << count;
        ASSERT_EQ(q.outside, finite ? ViewVolume::OutsideMask(p.x(), p.y(), p.z()) : 0u)
            << "point " << k << " of " << count;
        if (q.inside == ViewVolume::kAllPlanes) {
            ASSERT_EQ(q.pixel, camera.ToPixel(p)) << "point " << k << " of " << count;
        }
    }
}

// The projector works out two points at a time and the last of an odd number
// alone; both must give the straightforward product, division by |w|, masks
// and pixel to the last bit: under the identity (points inside and on the
// planes), under w = z and the camera, and under random matrices that take
// most points into the view volume with every bit of their sums at stake;
// also for a viewport whose pixels reach beyond 32 bits, clamped as toPoint
// clamps them.
TEST(SegmentProjector, WorksOutEveryPointAsTheStraightforwardMathsDoes) {
    std::mt19937 random(18);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kEdgeValues) - 1);
    std::discrete_distribution<int> kind({3, 5, 2});
    const auto coordinate = [&] {
        switch (kind(random)) {
        case 0:
            return kEdgeValues[pick(random)];
        case 1:
            return unit(random);
        default:
            return std::ldexp(unit(random), static_cast<int>(unit(random) * 40));
        }
    };
    std::vector<Camera> cameras(3, SmallCamera());
    cameras[1].SetViewport(Camera::ComputeViewport(CSize(8192, 6000)));
    cameras[2].SetViewport(
        CRect(0, 0, std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max()));
    for (const Camera& camera : cameras) {
        std::vector<Matrix4> matrices = Matrices(camera);
        for (int n = 0; n < 8; ++n) {
            // x and y within about |w|, z from about -|w| to 0.
            Matrix4 m;
            for (int c = 0; c < 4; ++c) {
                m[0][c] = unit(random) * 0.3;
                m[1][c] = unit(random) * 0.3;
                m[2][c] = c < 3 ? unit(random) * 0.3 : -1.5;
                m[3][c] = c < 3 ? unit(random) * 0.1 : -3 + unit(random);
            }
            matrices.push_back(m);
        }
        for (const Matrix4& m : matrices) {
            SegmentProjector projector(camera, m);
            for (int count : {1, 2, 3, 4, SegmentProjector::kBlock, SegmentProjector::kBlock + 1}) {
                std::vector<Vector3> points;
                for (int k = 0; k < count; ++k) {
                    points.emplace_back(coordinate(), coordinate(), -std::fabs(coordinate()));
                }
                ExpectStraightforwardPoints(projector, camera, m, points);
                if (testing::Test::HasFatalFailure()) {
                    return;
                }
            }
        }
    }
}

// Points where one comparison or one sign of zero decides, alone (the last of
// an odd number) and as a pair: on the near plane, which is on or outside
// it; and rows of -0 terms only, whose sum from +0.0 is +0.
TEST(SegmentProjector, PointsOnTheNearPlaneOrOfRowsOfNegativeZerosAloneAndInPairs) {
    const Camera camera = SmallCamera();
    const Matrix4 negativeZero = Matrices(camera)[1];
    const struct {
        Matrix4 m;
        Vector3 point;
    } cases[] = {
        {IdentityMatrix<4>(), Vector3(0, 0, ViewVolume::kNearTol)},
        {IdentityMatrix<4>(), Vector3(0.5, -0.5, std::nextafter(ViewVolume::kNearTol, 0.0))},
        {negativeZero, Vector3(-0.0, -0.5, -0.5)},
        {negativeZero, Vector3(-0.5, -0.0, -0.5)},
    };
    for (const auto& c : cases) {
        for (int count : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << c.point.x() << ", " << c.point.y() << ", "
                                            << c.point.z() << ": " << count << " alike");
            SegmentProjector projector(camera, c.m);
            ExpectStraightforwardPoints(projector, camera, c.m,
                                        std::vector<Vector3>(count, c.point));
        }
    }
}

TEST(SegmentProjector, CutsEachPlaneAndDropsWhatLiesBeyond) {
    // Normalized coordinates given outright (w = 1).
    const Camera camera = SmallCamera();
    const PointList w({
        {{0, 0, -0.5}, {3, 0, -0.5}},               // cut by the right plane
        {{-3, 0.2, -0.5}, {0.4, 0.1, -0.5}},        // the left one
        {{0, 2, -0.5}, {0, -2, -0.5}},              // both of y
        {{0, 0, 0.5}, {0.5, 0, -0.5}},              // the near plane
        {{0.1, 0, -0.5}, {0.2, 0, -2}},             // the far plane
        {{-3, -3, -0.5}, {3, 3, -1.2}},             // several, in order
        {{1.5, 0, -0.5}, {1.5, 0.5, -0.5}},         // beyond the right plane
        {{1.000001, 0, -0.5}, {1.5, 0, -0.5}},      // on it and beyond
        {{1.000001, 0, -0.5}, {1.000001, 1, -0.5}}, // on it: kept
        {{0, 0, 1}, {0.2, 0, 2}},                   // behind the near plane
        {{2, 0, 1}, {0, 0, -0.5}},                  // cut by x first, then by z
    });
    const Matrix4 m = IdentityMatrix<4>();
    const Lines fast = Fast(camera, w, m);
    EXPECT_EQ(fast, Straightforward(camera, w, m));
    EXPECT_EQ(fast.size(), 8u) << testing::PrintToString(fast);
}

TEST(SegmentProjector, AQuadricThroughTheCameraGivesTheStraightforwardLines) {
    Camera camera = SmallCamera();
    // Into the scene, turned: points behind the camera and cut at the near plane.
    camera.Wheel(120 * 3, 1.0);
    camera.Turn(CPoint(0, 0), CPoint(37, -11), 0.01);
    const double exponents[] = {0, 1e-12, 0.3, 1, 2.5, -0.5};
    for (double e1 : exponents) {
        for (double e2 : exponents) {
            const Quadric q(e1, e2, 9, 7, 3);
            EXPECT_EQ(Fast(camera, q, camera.GetSceneMatrix()),
                      Straightforward(camera, q, camera.GetSceneMatrix()))
                << e1 << ", " << e2;
        }
    }
}

} // namespace
