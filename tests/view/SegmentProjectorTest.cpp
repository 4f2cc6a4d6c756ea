// The segment projector's lines against the straightforward ones.

#include "math/IdentityMatrix.h"
#include "scene/Quadric.h"
#include "tests/view/PointList.h"
#include "tests/view/StraightforwardLines.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <random>
#include <vector>

namespace {

// Matrices under which the points are their own normalized coordinates (w =
// 1), or reach w = 0, or are seen through the camera.
std::vector<Matrix4> Matrices(const Camera& camera) {
    Matrix4 wIsZ = IdentityMatrix<4>();
    wIsZ[3] = Vector<4>(Vector3(0, 0, 1), 0); // w = z: 0 on z = 0, negative in front
    return {IdentityMatrix<4>(), wIsZ, camera.GetSceneMatrix()};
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
