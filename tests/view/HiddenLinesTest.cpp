// Hidden lines without Qt: a small scene whose visibility is worked out by
// hand (a sphere in front of a line, a line through a sphere, the sphere's own
// lines on its far side). Generated scenes: HiddenLinesGeneratedTest.cpp.

#include "view/HiddenLines.h"
#include "math/Rotation.h"
#include "math/Scaling.h"
#include "math/Translation.h"
#include "math/Vector4.h"
#include "scene/Line.h"
#include "scene/Quadric.h"
#include "tests/view/HiddenLinesScenes.h"
#include "view/Camera.h"
#include "view/SparseWireframe.h"
#include "view/SuperquadricSolid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace {

using hidden_lines_test::kPi;
using hidden_lines_test::Normalized;

// The camera 4.732051 in front of the world origin, looking along -z, with
// the viewport (16, 16, 784, 584) and room up to 100 behind.
Camera TestCamera() {
    Camera camera;
    camera.SetViewport(CRect(16, 16, 784, 584));
    camera.Initialize(Vector3(2, 2, 2));
    camera.SetClippingDistances(0.5, 100);
    camera.SetupProjection();
    return camera;
}

// The drawn length in pixels of the line from p to q (normalized).
double PixelLength(const Camera& camera, const Vector3& p, const Vector3& q) {
    const CRect& v = camera.GetViewport();
    return std::max(std::fabs(q.x() - p.x()) * (v.Width() - 1) * 0.5,
                    std::fabs(q.y() - p.y()) * (v.Height() - 1) * 0.5);
}

Quadric Sphere(int meridians, int parallels, int subdivision) {
    return Quadric(1, 1, meridians, parallels, subdivision);
}

// A line of the world along x at depth z, from x = -3 to 3, behind or through
// a unit sphere at the origin: hidden where the camera's ray to it passes the
// sphere, which is |x| < depth x R / sqrt(D^2 - R^2) for a line at camera
// depth `depth`, D being the sphere's; with parallel rays (orthographic),
// |x| < R.
struct LineCase {
    const char* name;
    double z;
    bool orthographic;
};

class LineBehindSphere : public testing::TestWithParam<LineCase> {};

TEST_P(LineBehindSphere, IsHiddenWhereTheSphereCoversIt) {
    Camera camera = TestCamera();
    camera.SetOrthographic(GetParam().orthographic);
    Quadric sphere = Sphere(8, 5, 2);
    Line line(Vector3(-3, 0, GetParam().z), Vector3(3, 0, GetParam().z));
    const HiddenLines hidden(camera, {&sphere, &line});

    const double d = camera.GetDistance();
    const double depth = d - GetParam().z;
    const double reach = GetParam().orthographic ? 1 : depth / std::sqrt(d * d - 1);
    const Vector3 p = Normalized(camera, line.GetTransform(), line.GetPoint(0, 0));
    const Vector3 q = Normalized(camera, line.GetTransform(), line.GetPoint(0, 1));
    std::vector<HiddenLines::Piece> pieces;
    hidden.Split(1, 0, 0, line.GetPoint(0, 0), line.GetPoint(0, 1), p, q, pieces);

    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_FALSE(pieces[0].hidden);
    EXPECT_TRUE(pieces[1].hidden);
    EXPECT_FALSE(pieces[2].hidden);
    // At a constant depth the drawn line's parameter runs with x.
    const double length = PixelLength(camera, p, q);
    EXPECT_NEAR(pieces[0].to * length, (3 - reach) / 6 * length, 0.1);
    EXPECT_NEAR(pieces[1].to * length, (3 + reach) / 6 * length, 0.1);
    EXPECT_EQ(pieces[0].from, 0);
    EXPECT_EQ(pieces[2].to, 1);
}

INSTANTIATE_TEST_SUITE_P(Scene, LineBehindSphere,
                         testing::Values(LineCase{"SphereInFrontOfTheLine", -3, false},
                                         LineCase{"LineThroughTheSphere", 0, false},
                                         LineCase{"SphereInFrontOfTheLineInParallel", -3, true},
                                         LineCase{"LineThroughTheSphereInParallel", 0, true}),
                         [](const auto& info) { return info.param.name; });

// Every piece of every segment of polyline i of the sphere (its only item),
// drawn as polyline drawnI of drawn (the sphere itself unless given).
std::vector<bool> States(const Camera& camera, const HiddenLines& hidden, const Quadric& q, int i,
                         const Wireframe* drawn = nullptr, int drawnI = -1) {
    const Wireframe& w = drawn != nullptr ? *drawn : q;
    const int k = drawn != nullptr ? drawnI : i;
    std::vector<bool> states;
    std::vector<HiddenLines::Piece> pieces;
    for (int j = 0; j + 1 < q.GetPointCount(i); ++j) {
        const Vector3 a = w.GetPoint(k, j);
        const Vector3 b = w.GetPoint(k, j + 1);
        hidden.Split(0, k, j, a, b, Normalized(camera, q.GetTransform(), a),
                     Normalized(camera, q.GetTransform(), b), pieces);
        for (const HiddenLines::Piece& piece : pieces) {
            states.push_back(piece.hidden);
        }
    }
    return states;
}

// The same, walking the polyline as the renderer does: each segment's ends by
// their normals, the first carried from the segment before.
std::vector<bool> WalkStates(const Camera& camera, const HiddenLines& hidden, const Quadric& q,
                             int i) {
    std::vector<bool> states;
    std::vector<HiddenLines::Piece> pieces;
    int carry = -1;
    for (int j = 0; j + 1 < q.GetPointCount(i); ++j) {
        const Vector3 a = q.GetPoint(i, j);
        const Vector3 b = q.GetPoint(i, j + 1);
        hidden.Split(0, i, j, a, b, Normalized(camera, q.GetTransform(), a),
                     Normalized(camera, q.GetTransform(), b), true, true, carry, pieces);
        for (const HiddenLines::Piece& piece : pieces) {
            states.push_back(piece.hidden);
        }
    }
    return states;
}

// The sphere's polar axis points at the camera: its outline is the circle of
// latitude asin(R / D) (12.2 degrees), and every parallel at or below it,
// the equator included, lies on the far side; with parallel rays the outline
// is the equator. Chords of the near parallels lie inside the sphere and
// still never hide themselves.
TEST(HiddenLines, ASpheresParallelsOnItsFarSideAreHiddenAndNoneHidesItself) {
    for (const bool orthographic : {false, true}) {
        Camera camera = TestCamera();
        camera.SetOrthographic(orthographic);
        const Quadric sphere = Sphere(16, 9, 2);
        const HiddenLines hidden(camera, {&sphere});
        for (int k = 0; k < 9; ++k) {
            if (orthographic && k == 4) {
                continue; // on the outline
            }
            const bool far = k <= 4; // latitudes -90 .. 0 degrees
            for (const bool walk : {false, true}) {
                const std::vector<bool> states = walk ? WalkStates(camera, hidden, sphere, 16 + k)
                                                      : States(camera, hidden, sphere, 16 + k);
                for (std::size_t n = 0; n < states.size(); ++n) {
                    EXPECT_EQ(states[n], far)
                        << (orthographic ? "parallel rays, " : "") << (walk ? "walk, " : "")
                        << "parallel " << k << " piece " << n;
                }
            }
        }
    }
}

// A sphere off to the side, 3 to the right: with parallel rays its outline is
// the circle in the plane z = 0 of its own, whatever its place; the rays from
// the perspective camera's eye arrive at it from the left and move the
// outline towards the camera. A point 0.15 rad in front of that plane on the
// right faces parallel rays and turns away from the eye's.
TEST(HiddenLines, WithParallelRaysASideSpheresOutlineIsWhereItsNormalsCrossTheRays) {
    const double a = 0.15;
    const Vector3 rightFront(std::cos(a), 0, std::sin(a));
    const Vector3 rightBack(std::cos(a), 0, -std::sin(a));
    const Vector3 leftFront(-std::cos(a), 0, std::sin(a));
    for (const bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "parallel rays" : "perspective");
        Camera camera = TestCamera();
        camera.SetOrthographic(orthographic);
        Quadric sphere = Sphere(8, 5, 2);
        sphere.ApplyTransform(Translation(Vector3(3, 0, 0)));
        const HiddenLines hidden(camera, {&sphere});
        EXPECT_EQ(hidden.IsPointHidden(0, rightFront, rightFront), !orthographic);
        EXPECT_TRUE(hidden.IsPointHidden(0, rightBack, rightBack));
        EXPECT_FALSE(hidden.IsPointHidden(0, leftFront, leftFront));
    }
}

// A coarse picture draws every n-th polyline: each is hidden where the same
// polyline of the whole wireframe is, its own surface found through the step.
TEST(HiddenLines, ACoarsePicturesPolylinesAreThoseOfTheWholeWireframe) {
    const Camera camera = TestCamera();
    Quadric sphere = Sphere(16, 9, 2);
    sphere.ApplyTransform(Translation(Vector3(0.3, 0, 0)));
    const SparseWireframe coarse(sphere, 3);
    const HiddenLines whole(camera, {&sphere});
    const HiddenLines sparse(camera, {&sphere}, {3});
    ASSERT_GT(coarse.GetPolylineCount(), 5);
    for (int i = 0; i < coarse.GetPolylineCount(); ++i) {
        EXPECT_EQ(States(camera, sparse, sphere, i * 3, &coarse, i),
                  States(camera, whole, sphere, i * 3))
            << i;
    }
}

// A meridian turns hidden where it crosses the outline: at the true
// silhouette, within a pixel, on a meridian fine enough that its chords lie
// within a tenth of a pixel of the surface.
TEST(HiddenLines, AMeridianTurnsHiddenAtTheTrueSilhouette) {
    const Camera camera = TestCamera();
    const Quadric sphere = Sphere(4, 9, 64);
    const HiddenLines hidden(camera, {&sphere});
    const double d = camera.GetDistance();
    const double phi = std::asin(1 / d);
    const Vector3 silhouette =
        Normalized(camera, sphere.GetTransform(), Vector3(std::cos(phi), 0, std::sin(phi)));
    int changes = 0;
    std::vector<HiddenLines::Piece> pieces;
    for (int j = 0; j + 1 < sphere.GetPointCount(0); ++j) {
        const Vector3 a = sphere.GetPoint(0, j);
        const Vector3 b = sphere.GetPoint(0, j + 1);
        const Vector3 p = Normalized(camera, sphere.GetTransform(), a);
        const Vector3 q = Normalized(camera, sphere.GetTransform(), b);
        hidden.Split(0, 0, j, a, b, p, q, pieces);
        // South (far) to north (near): hidden first.
        if (j == 0) {
            EXPECT_TRUE(pieces.front().hidden);
        }
        for (std::size_t n = 1; n < pieces.size(); ++n) {
            ++changes;
            EXPECT_TRUE(pieces[n - 1].hidden);
            const Vector3 at = lerp(p, q, pieces[n].from);
            const CRect& v = camera.GetViewport();
            EXPECT_NEAR(at.x() * (v.Width() - 1) * 0.5, silhouette.x() * (v.Width() - 1) * 0.5,
                        1.0);
            EXPECT_NEAR(at.y(), silhouette.y(), 1e-3);
        }
    }
    EXPECT_EQ(changes, 1);
}

// The trap the own-surface test avoids: the chord's middle lies inside its
// sphere, so the plain test of a point against every superquadric would hide
// the near side of the sphere from itself.
TEST(HiddenLines, AChordsMiddleLiesInsideItsOwnSurface) {
    const Camera camera = TestCamera();
    const Quadric sphere = Sphere(16, 9, 2);
    const HiddenLines hidden(camera, {&sphere});
    const int northern = 16 + 7;
    const Vector3 a = sphere.GetPoint(northern, 0);
    const Vector3 b = sphere.GetPoint(northern, 1);
    const Vector3 mid = Normalized(camera, sphere.GetTransform(), lerp(a, b, 0.5));
    double c[3];
    hidden.ToCamera(mid, c);
    const double eye[3] = {0, 0, 0};
    EXPECT_TRUE(hidden.GetSolids()[0].Blocks(eye, c, 1));
    EXPECT_FALSE(hidden.IsHidden(0, northern, 0, a, b, mid));
}

} // namespace
