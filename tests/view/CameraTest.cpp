// The camera without a window: its placement from the scene's extent, the
// projection, the steps of a drag and of the wheel, and the mapping to pixels.

#include "view/Camera.h"
#include "math/IdentityMatrix.h"
#include "math/Rotation.h"
#include "math/Vector2.h"
#include "math/Vector4.h"
#include "view/StandardView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <iomanip>
#include <numbers>

namespace {

// A camera of the default picture, 800 x 600, placed for a scene of extent.
Camera Placed(const Vector3& extent) {
    Camera camera;
    camera.SetViewport(Camera::ComputeViewport(CSize(800, 600)));
    camera.Initialize(extent);
    return camera;
}

struct CameraCase {
    Vector3 extent;
    double zNear, zFar, distance, minDistance;
};

void PrintTo(const CameraCase& c, std::ostream* os) {
    *os << std::setprecision(9) << "extent (" << c.extent.x() << ", " << c.extent.y() << ", "
        << c.extent.z() << ")";
}

class Placement : public testing::TestWithParam<CameraCase> {};

TEST_P(Placement, FollowsTheSceneExtent) {
    const CameraCase& c = GetParam();
    const Camera camera = Placed(c.extent);
    // Rounded to six decimals, the clipping distances are those doubles
    // exactly, as a camera file and the Parameters dialog show them.
    EXPECT_EQ(camera.GetZNear(), c.zNear);
    EXPECT_EQ(camera.GetZFar(), c.zFar);
    EXPECT_DOUBLE_EQ(camera.GetDistance(), c.distance);
    EXPECT_DOUBLE_EQ(camera.GetMinDistance(), c.minDistance);
    EXPECT_EQ(camera.GetRotation(), Matrix4(IdentityMatrix<4>()));
}

INSTANTIATE_TEST_SUITE_P(
    Extents, Placement,
    testing::Values(CameraCase{{2, 2, 2}, 3.732051, 6.732051, 4.732051, 1.8660255},
                    CameraCase{{10, 4, 6}, 18.660254, 27.660254, 21.660254, 9.330127},
                    // Never set (a new document): zNear 0 becomes 1.
                    CameraCase{{0, 0, 0}, 1, 2, 1, 0.5},
                    // zNear rounds to 0 and becomes 1.
                    CameraCase{{1e-7, 1, 1}, 1, 2.5, 1.5, 0.5},
                    // No depth: zFar equals zNear after rounding and moves on by 1.
                    CameraCase{{2, 1, 0}, 3.732051, 4.732051, 3.732051, 1.8660255},
                    // zFar = 4.73205165 has eight decimals and rounds to six;
                    // the distance is not rounded.
                    CameraCase{{2, 1, 0.6666671}, 3.732051, 4.732052, 4.06538455, 1.8660255}));

TEST(Camera, DefaultPictureGivesViewportAndProjection) {
    const Camera camera = Placed({2, 2, 2});
    EXPECT_EQ(camera.GetViewport(), CRect(16, 16, 784, 584));
    const Matrix4& p = camera.GetProjection();
    const double aspect = 768.0 / 568.0;
    EXPECT_DOUBLE_EQ(p[0][0], 3.7320508075688776);
    EXPECT_DOUBLE_EQ(p[1][1], aspect * 3.7320508075688776);
    EXPECT_NEAR(p[1][1], 5.0461532, 1e-7);
    // Row 2 holds F / (F - N) and F N / (F - N) for the negated distances.
    const double n = camera.GetZNear();
    const double f = camera.GetZFar();
    EXPECT_DOUBLE_EQ(p[2][2], f / (f - n));
    EXPECT_DOUBLE_EQ(p[2][3], f * n / (f - n));
    EXPECT_EQ(p[3][2], 1.0);
    EXPECT_EQ(p[3][3], 0.0);
    // The scene matrix puts the origin at the distance in front.
    const Vector<4> origin = camera.GetSceneMatrix() * Vector<4>(Vector3(0, 0, 0), 1);
    EXPECT_DOUBLE_EQ(origin[3], -camera.GetDistance());
}

TEST(Camera, RoundingIsDoneOnceAndOnlyForTheClippingDistances) {
    // zNear = 1.5 / tan(pi / 12) = 5.598076..., rounded; the distance is not.
    const Camera camera = Placed({3, 1, 0.3333333});
    EXPECT_DOUBLE_EQ(camera.GetZNear(), 5.598076);
    EXPECT_DOUBLE_EQ(camera.GetDistance(), 0.3333333 * 0.5 + 5.598076);
    EXPECT_DOUBLE_EQ(camera.GetMinDistance(), 5.598076 * 0.5);
}

TEST(Camera, ClippingDistancesTakeEffectWithTheProjection) {
    Camera camera = Placed({2, 2, 2});
    camera.SetClippingDistances(2, 9);
    EXPECT_EQ(camera.GetZNear(), 2.0);
    EXPECT_DOUBLE_EQ(camera.GetProjection()[2][2], 6.732051 / (6.732051 - 3.732051));
    camera.SetupProjection();
    EXPECT_DOUBLE_EQ(camera.GetProjection()[2][2], -9.0 / (-9.0 + 2.0));
    // The wheel's bound stays where the placement put it.
    EXPECT_EQ(camera.GetMinDistance(), 1.8660255);
}

TEST(Camera, ADragStepTurnsAboutTheAxisAcrossTheDrag) {
    Camera camera = Placed({2, 2, 2});
    // v = (-3, 4), length 5: axis (-0.8, -0.6, 0), angle -0.05.
    EXPECT_TRUE(camera.Turn(CPoint(100, 100), CPoint(103, 104), 0.01));
    EXPECT_EQ(camera.GetRotation(), Matrix4(Rotation(Vector3(-0.8, -0.6, 0), -0.05)));
    // No movement, no turn.
    const Matrix4 before = camera.GetRotation();
    EXPECT_FALSE(camera.Turn(CPoint(7, 7), CPoint(7, 7), 0.01));
    EXPECT_EQ(camera.GetRotation(), before);
    // Points far apart: the difference is taken in doubles, without overflow.
    EXPECT_TRUE(camera.Turn(CPoint(-2147483647, 0), CPoint(2147483647, 0), 1e-9));
}

TEST(Camera, StepsComposeOnTheLeftInCameraAxes) {
    const auto turned = [](std::initializer_list<CPoint> points) {
        Camera camera = Placed({2, 2, 2});
        CPoint last(0, 0);
        for (CPoint p : points) {
            camera.Turn(last, p, 0.01);
            last = p;
        }
        return camera.GetRotation();
    };
    const Matrix4 twoSteps = turned({{10, 0}, {20, 0}});
    const Matrix4 oneStep = turned({{20, 0}});
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(twoSteps[i][j], oneStep[i][j], 1e-15);
        }
    }
    // Right, then down: Rotation(down) * Rotation(right).
    const Matrix4 right = Rotation(Vector3(0, -1, 0), -0.5);
    const Matrix4 down = Rotation(Vector3(-1, 0, 0), -0.5);
    EXPECT_EQ(turned({{50, 0}, {50, 50}}), Matrix4(down * right));
    // A drag to the right brings the near point (0, 0, 1) to +x.
    const Vector<4> p = turned({{10, 0}}) * Vector<4>(Vector3(0, 0, 1), 1);
    EXPECT_GT(p[0], 0);
    EXPECT_NEAR(p[1], 0, 1e-15);
}

TEST(Camera, TheWheelMovesTheCameraDownToItsBound) {
    Camera camera = Placed({2, 2, 2});
    for (double distance : {3.732051, 2.732051, 1.8660255, 1.8660255}) {
        camera.Wheel(120, 1.0);
        EXPECT_DOUBLE_EQ(camera.GetDistance(), distance);
    }
    camera.Wheel(-120, 1.0);
    EXPECT_DOUBLE_EQ(camera.GetDistance(), 2.8660255);
    // Half a notch moves by d / 2; a negative d turns the wheel round.
    camera.Wheel(60, 1.0);
    EXPECT_DOUBLE_EQ(camera.GetDistance(), 2.3660255);
    camera.Wheel(120, -2.0);
    EXPECT_DOUBLE_EQ(camera.GetDistance(), 4.3660255);
    // A notch that would take the camera beyond the range of a double leaves
    // it where it is, either way round: 200 notches of 1e306 would be 2e308.
    for (double d : {1e306, -1e306}) {
        const short away = d > 0 ? -120 : 120;
        for (int notch = 0; notch < 200; ++notch) {
            camera.Wheel(away, d);
            ASSERT_TRUE(std::isfinite(camera.GetDistance())) << notch;
        }
        const double far = camera.GetDistance();
        EXPECT_GT(far, 1.7e308);
        camera.Wheel(static_cast<short>(-away), d);
        EXPECT_LT(camera.GetDistance(), far);
    }
}

TEST(Camera, MapsNormalizedCoordinatesToTheViewportsPixels) {
    const Camera camera = Placed({2, 2, 2}); // viewport (16, 16, 784, 584)
    const struct {
        Vector3 p;
        CPoint pixel;
    } cases[] = {
        // 16 + 0.25 * 767 = 207.75 and 16 + 0.5 * 567 = 299.5.
        {{-0.5, 0, -0.5}, {208, 300}},
        {{0.5, 0, -0.5}, {591, 300}},
        // The corners: columns left and left + W - 1, rows top and top + H - 1.
        {{-1, 1, 0}, {16, 16}},
        {{1, -1, 0}, {783, 583}},
        // Cut at the right plane's tolerance: 783.0003835.
        {{1.000001, 0, 0}, {783, 300}},
        // Far outside: clamped to the 32-bit range, never undefined.
        {{1e300, -1e300, 0}, {2147483647, 2147483647}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(camera.ToPixel(c.p), c.pixel) << c.p.x() << ", " << c.p.y();
    }
}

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
    Camera camera = Placed({2, 2, 2});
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
    Camera camera = Placed({2, 2, 2});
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
    EXPECT_EQ(camera.GetProjection(), Placed({2, 2, 2}).GetProjection());
}

// In orthographic the wheel scales the picture with the distance as it does
// what lies at the centre in perspective.
TEST(Camera, TheWheelScalesTheOrthographicViewWithTheDistance) {
    Camera ortho = Placed({2, 2, 2});
    ortho.SetOrthographic(true);
    Camera perspective = Placed({2, 2, 2});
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
    Camera camera = Placed({2, 2, 2});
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
        Camera camera = Placed({2, 2, 2});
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
        Camera unpanned = Placed({2, 2, 2});
        unpanned.SetOrthographic(orthographic);
        unpanned.Wheel(-240, 1);
        EXPECT_EQ(camera.GetSceneMatrix(), unpanned.GetSceneMatrix());
        camera.Pan(3, 3);
        camera.Initialize({2, 2, 2});
        EXPECT_EQ(camera.GetPanY(), 0.0);
    }
}

TEST(Camera, ARotationComposesOnTheLeftAsADragDoes) {
    Camera byAngle = Placed({2, 2, 2});
    Camera byDrag = Placed({2, 2, 2});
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
    Camera turned = Placed({2, 2, 2});
    for (int k = 0; k < 36; ++k) {
        turned.Rotate(Vector3(0, 1, 0), 2 * std::numbers::pi / 36);
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(turned.GetRotation()[i][j], i == j ? 1.0 : 0.0, 1e-14);
        }
    }
}

// cos(pi / 2) is 6e-17, not 0: a quarter turn is made exact, so that a camera
// file after --rotate y,90 holds 0 and 1 and the view is the standard one.
TEST(Camera, QuarterTurnsGiveTheStandardViewsExactly) {
    Camera left = Placed({2, 2, 2});
    left.Rotate(Vector3(0, 1, 0), std::numbers::pi / 2);
    EXPECT_EQ(left.GetRotation(), StandardViewRotation(StandardView::left));
    Camera top = Placed({2, 2, 2});
    top.Rotate(Vector3(1, 0, 0), std::numbers::pi / 2);
    EXPECT_EQ(top.GetRotation(), StandardViewRotation(StandardView::top));
    Camera back = Placed({2, 2, 2});
    back.Rotate(Vector3(0, 1, 0), std::numbers::pi / 2);
    back.Rotate(Vector3(0, 1, 0), std::numbers::pi / 2);
    EXPECT_EQ(back.GetRotation(), StandardViewRotation(StandardView::back));
}

} // namespace
