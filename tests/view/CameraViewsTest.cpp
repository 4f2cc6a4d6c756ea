// The camera's standard views, its orthographic projection, pans and
// rotations.

#include "math/IdentityMatrix.h"
#include "math/Rotation.h"
#include "math/Vector2.h"
#include "math/Vector4.h"
#include "tests/view/PlacedCamera.h"
#include "view/Camera.h"
#include "view/CameraMoves.h"
#include "view/StandardView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <iomanip>
#include <numbers>

namespace {

// Where a scene point lands in normalized coordinates.
Vector3 Normalized(const Camera& camera, const Vector3& p) {
    const Vector<4> h = camera.GetSceneMatrix() * Vector<4>(p, 1);
    const double w = std::fabs(h[3]);
    return Vector3(h[0] / w, h[1] / w, h[2] / w);
}

void ExpectNear(const Vector3& a, const Vector3& b, double tolerance = 1e-12) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a[i], b[i], tolerance) << i;
    }
}

// Each view brings one axis of the scene towards the camera (camera +z) and
// another up (camera +y); the rotation is a proper one, and Front is the
// placement's own.
struct ViewCase {
    StandardView view;
    Vector3 towards; // the scene direction that ends at camera +z
    Vector3 up;      // ... at camera +y
};

class StandardViews : public testing::TestWithParam<ViewCase> {};

TEST_P(StandardViews, LookAlongTheirAxisWithASensibleUp) {
    const ViewCase& c = GetParam();
    const Matrix4 r = StandardViewRotation(c.view);
    const auto turned = [&](const Vector3& v) {
        const Vector<4> h = r * Vector<4>(v, 0);
        return Vector3(h[0], h[1], h[2]);
    };
    ExpectNear(turned(c.towards), Vector3(0, 0, 1));
    ExpectNear(turned(c.up), Vector3(0, 1, 0));
    // Right-handed: x = y cross z in the camera, so nothing is mirrored.
    const Vector3 x = turned(Vector3(1, 0, 0));
    const Vector3 y = turned(Vector3(0, 1, 0));
    const Vector3 z = turned(Vector3(0, 0, 1));
    const Vector3 cross(x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2],
                        x[0] * y[1] - x[1] * y[0]);
    ExpectNear(cross, z);
    EXPECT_EQ(r[3][3], 1.0);
}

const double kThird = 1 / std::sqrt(3.0);

INSTANTIATE_TEST_SUITE_P(Views, StandardViews,
                         testing::Values(ViewCase{StandardView::front, {0, 0, 1}, {0, 1, 0}},
                                         ViewCase{StandardView::back, {0, 0, -1}, {0, 1, 0}},
                                         ViewCase{StandardView::left, {-1, 0, 0}, {0, 1, 0}},
                                         ViewCase{StandardView::right, {1, 0, 0}, {0, 1, 0}},
                                         // From above, the far side up; from below, the near side.
                                         ViewCase{StandardView::top, {0, 1, 0}, {0, 0, -1}},
                                         ViewCase{StandardView::bottom, {0, -1, 0}, {0, 0, 1}},
                                         ViewCase{StandardView::isometric,
                                                  {kThird, kThird, kThird},
                                                  {-1 / std::sqrt(6.0), 2 / std::sqrt(6.0),
                                                   -1 / std::sqrt(6.0)}}));

TEST(StandardView, FrontIsTheIdentityAndTheNamesAreTheCommandLines) {
    EXPECT_EQ(StandardViewRotation(StandardView::front), Matrix4(IdentityMatrix<4>()));
    EXPECT_EQ(StandardViewNamed("front"), StandardView::front);
    EXPECT_EQ(StandardViewNamed("bottom"), StandardView::bottom);
    EXPECT_EQ(StandardViewNamed("iso"), StandardView::isometric);
    EXPECT_EQ(StandardViewNamed("Front"), std::nullopt);
    EXPECT_EQ(StandardViewNamed("isometric"), std::nullopt);
}

TEST(Camera, AStandardViewSetsTheRotationAndDropsThePanOnly) {
    Camera camera = PlacedCamera({2, 2, 2});
    camera.Wheel(120, 1);
    camera.Pan(10, -4);
    camera.SetOrthographic(true);
    camera.SetClippingDistances(1, 20);
    camera.SetStandardView(StandardView::top);
    EXPECT_EQ(camera.GetRotation(), StandardViewRotation(StandardView::top));
    EXPECT_EQ(camera.GetPanX(), 0.0);
    EXPECT_EQ(camera.GetPanY(), 0.0);
    EXPECT_DOUBLE_EQ(camera.GetDistance(), 3.732051);
    EXPECT_TRUE(camera.IsOrthographic());
    EXPECT_EQ(camera.GetZFar(), 20.0);
}

// The orthographic volume is the perspective one's cross-section at the
// scene centre's depth: a point there lands where perspective puts it, and
// the box's front and back corners coincide. Depths map as perspective maps
// them at the planes: 0 at zNear, -1 at zFar.
TEST(Camera, OrthographicSpansThePerspectivesSectionAtTheCentre) {
    Camera camera = PlacedCamera({2, 2, 2});
    const Vector3 atCentre(0.7, -0.4, 0);
    const Vector3 perspective = Normalized(camera, atCentre);
    camera.SetOrthographic(true);
    ExpectNear(Normalized(camera, atCentre),
               Vector3(perspective[0], perspective[1], Normalized(camera, atCentre)[2]));
    const Vector3 front = Normalized(camera, Vector3(1, 1, 1));
    const Vector3 back = Normalized(camera, Vector3(1, 1, -1));
    EXPECT_DOUBLE_EQ(front[0], back[0]);
    EXPECT_DOUBLE_EQ(front[1], back[1]);
    // The box's front face is on the near plane, the far plane half a depth behind its back.
    EXPECT_NEAR(front[2], 0, 1e-6);
    const double d = camera.GetDistance();
    EXPECT_NEAR(Normalized(camera, Vector3(0, 0, d - camera.GetZFar()))[2], -1, 1e-12);
    // Behind the camera is beyond the near plane, as in perspective.
    EXPECT_GT(Normalized(camera, Vector3(0, 0, d + 1))[2], 0);
    // Off again: the perspective projection bit for bit.
    camera.SetOrthographic(false);
    EXPECT_EQ(camera.GetProjection(), PlacedCamera({2, 2, 2}).GetProjection());
}

// In orthographic the wheel scales the picture with the distance as it does
// what lies at the centre in perspective.
TEST(Camera, TheWheelScalesTheOrthographicViewWithTheDistance) {
    Camera ortho = PlacedCamera({2, 2, 2});
    ortho.SetOrthographic(true);
    Camera perspective = PlacedCamera({2, 2, 2});
    for (short notch : {120, 120, -360}) {
        ortho.Wheel(notch, 0.5);
        perspective.Wheel(notch, 0.5);
        const Vector3 p(0.6, 0.3, 0);
        EXPECT_NEAR(Normalized(ortho, p)[0], Normalized(perspective, p)[0], 1e-12);
        EXPECT_NEAR(Normalized(ortho, p)[1], Normalized(perspective, p)[1], 1e-12);
    }
}

// Far away a pixel of pan is a long way: a pan that would leave the range of a
// double leaves the camera where it is, as the wheel does.
TEST(Camera, APanBeyondTheRangeOfADoubleLeavesThePanAsItWas) {
    Camera camera = PlacedCamera({2, 2, 2});
    camera.SetDistance(1e306);
    for (int step = 0; step < 3000; ++step) {
        camera.Pan(100, -100);
        ASSERT_TRUE(std::isfinite(camera.GetPanX()) && std::isfinite(camera.GetPanY())) << step;
    }
    EXPECT_GT(camera.GetPanX(), 1e308);
    EXPECT_GT(camera.GetPanY(), 1e308);
}

// A pan of n pixels moves what lies at the centre's depth by n pixels, in
// both projections and after the wheel; a standard view or a placement drops it.
TEST(Camera, APanOfPixelsMovesTheCentresDepthByAsManyPixels) {
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera camera = PlacedCamera({2, 2, 2});
        camera.SetOrthographic(orthographic);
        camera.Wheel(-240, 1);
        const auto pixel = [&](const Vector3& p) {
            const Vector3 n = Normalized(camera, p);
            const CRect& v = camera.GetViewport();
            return Vector2((n[0] + 1) * 0.5 * (v.Width() - 1), (1 - n[1]) * 0.5 * (v.Height() - 1));
        };
        const Vector3 p(0.3, 0.2, 0);
        const Vector2 before = pixel(p);
        camera.Pan(25, -10);
        camera.Pan(5, 0);
        const Vector2 after = pixel(p);
        EXPECT_NEAR(after[0] - before[0], 30, 1e-9);
        EXPECT_NEAR(after[1] - before[1], -10, 1e-9);
        camera.SetStandardView(StandardView::front);
        Camera unpanned = PlacedCamera({2, 2, 2});
        unpanned.SetOrthographic(orthographic);
        unpanned.Wheel(-240, 1);
        EXPECT_EQ(camera.GetSceneMatrix(), unpanned.GetSceneMatrix());
        camera.Pan(3, 3);
        camera.Initialize({2, 2, 2});
        EXPECT_EQ(camera.GetPanY(), 0.0);
    }
}

TEST(Camera, ARotationComposesOnTheLeftAsADragDoes) {
    Camera byAngle = PlacedCamera({2, 2, 2});
    Camera byDrag = PlacedCamera({2, 2, 2});
    // A drag of 50 pixels right at r = 0.01 turns 0.5 rad about camera y.
    byDrag.Turn(CPoint(0, 0), CPoint(0, 20), 0.01);
    byAngle.Turn(CPoint(0, 0), CPoint(0, 20), 0.01);
    byDrag.Turn(CPoint(0, 0), CPoint(50, 0), 0.01);
    byAngle.Rotate(Vector3(0, 1, 0), 0.5);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(byAngle.GetRotation()[i][j], byDrag.GetRotation()[i][j], 1e-15);
        }
    }
    // A whole turn about y in 36 steps comes back to the start up to rounding.
    Camera turned = PlacedCamera({2, 2, 2});
    for (int k = 0; k < 36; ++k) {
        turned.Rotate(Vector3(0, 1, 0), 2 * std::numbers::pi / 36);
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(turned.GetRotation()[i][j], i == j ? 1.0 : 0.0, 1e-14);
        }
    }
}

// --rotate and the view's turn keys: 90 degrees about the camera's x, y and z
// axes, each counter-clockwise as its axis points at the eye.
TEST(Camera, ARotateStepTurnsAboutTheCamerasXYOrZ) {
    Matrix4 aboutZ = IdentityMatrix<4>();
    aboutZ[0][0] = 0;
    aboutZ[0][1] = -1;
    aboutZ[1][0] = 1;
    aboutZ[1][1] = 0;
    const Matrix4 expected[3] = {StandardViewRotation(StandardView::top),
                                 StandardViewRotation(StandardView::left), aboutZ};
    for (int axis = 0; axis < 3; ++axis) {
        Camera camera = PlacedCamera({2, 2, 2});
        CameraMoves::Rotate(camera, axis, 90);
        EXPECT_EQ(camera.GetRotation(), expected[axis]) << "axis " << axis;
    }
}

// cos(pi / 2) is 6e-17, not 0: a quarter turn is made exact, so that a camera
// file after --rotate y,90 holds 0 and 1 and the view is the standard one.
TEST(Camera, QuarterTurnsGiveTheStandardViewsExactly) {
    Camera left = PlacedCamera({2, 2, 2});
    left.Rotate(Vector3(0, 1, 0), std::numbers::pi / 2);
    EXPECT_EQ(left.GetRotation(), StandardViewRotation(StandardView::left));
    Camera top = PlacedCamera({2, 2, 2});
    top.Rotate(Vector3(1, 0, 0), std::numbers::pi / 2);
    EXPECT_EQ(top.GetRotation(), StandardViewRotation(StandardView::top));
    Camera back = PlacedCamera({2, 2, 2});
    back.Rotate(Vector3(0, 1, 0), std::numbers::pi / 2);
    back.Rotate(Vector3(0, 1, 0), std::numbers::pi / 2);
    EXPECT_EQ(back.GetRotation(), StandardViewRotation(StandardView::back));
}

} // namespace
