// The camera without a window: its placement from the scene's extent, the
// projection, the steps of a drag and of the wheel, and the mapping to pixels.

#include "view/Camera.h"
#include "math/IdentityMatrix.h"
#include "math/Rotation.h"
#include "math/Vector2.h"
#include "math/Vector4.h"
#include "tests/view/PlacedCamera.h"
#include "view/CameraMoves.h"
#include "view/StandardView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <iomanip>
#include <limits>
#include <numbers>

namespace {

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
    const Camera camera = PlacedCamera(c.extent);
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
    const Camera camera = PlacedCamera({2, 2, 2});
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
    const Camera camera = PlacedCamera({3, 1, 0.3333333});
    EXPECT_DOUBLE_EQ(camera.GetZNear(), 5.598076);
    EXPECT_DOUBLE_EQ(camera.GetDistance(), 0.3333333 * 0.5 + 5.598076);
    EXPECT_DOUBLE_EQ(camera.GetMinDistance(), 5.598076 * 0.5);
}

TEST(Camera, ClippingDistancesTakeEffectWithTheProjection) {
    Camera camera = PlacedCamera({2, 2, 2});
    camera.SetClippingDistances(2, 9);
    EXPECT_EQ(camera.GetZNear(), 2.0);
    EXPECT_DOUBLE_EQ(camera.GetProjection()[2][2], 6.732051 / (6.732051 - 3.732051));
    camera.SetupProjection();
    EXPECT_DOUBLE_EQ(camera.GetProjection()[2][2], -9.0 / (-9.0 + 2.0));
    // The wheel's bound stays where the placement put it.
    EXPECT_EQ(camera.GetMinDistance(), 1.8660255);
}

TEST(Camera, ADragStepTurnsAboutTheAxisAcrossTheDrag) {
    Camera camera = PlacedCamera({2, 2, 2});
    // v = (-3, 4), length 5: axis (-0.8, -0.6, 0), angle -0.05.
    EXPECT_TRUE(camera.Turn(CPoint(100, 100), CPoint(103, 104), 0.01));
    EXPECT_EQ(camera.GetRotation(), Matrix4(Rotation(Vector3(-0.8, -0.6, 0), -0.05)));
    // No movement, no turn.
    const Matrix4 before = camera.GetRotation();
    EXPECT_FALSE(camera.Turn(CPoint(7, 7), CPoint(7, 7), 0.01));
    EXPECT_EQ(camera.GetRotation(), before);
    // Points far apart: the difference is taken in doubles, without overflow.
    EXPECT_TRUE(camera.Turn(CPoint(-2147483647, 0), CPoint(2147483647, 0), 1e-9));
    // An r that the Parameters dialog takes (any finite number), times the
    // pixels of a step, beyond the range of a double: no turn, rather than a
    // rotation of NaN that draws nothing and cannot be written as a camera.
    const Matrix4 turned = camera.GetRotation();
    for (const double r : {1e308, -1e308, std::numeric_limits<double>::max()}) {
        EXPECT_FALSE(camera.Turn(CPoint(0, 0), CPoint(10, 0), r)) << r;
        EXPECT_EQ(camera.GetRotation(), turned) << r;
    }
    // Within the range, a turn of any size is still made.
    EXPECT_TRUE(camera.Turn(CPoint(0, 0), CPoint(1, 0), 1e308));
    EXPECT_NE(camera.GetRotation(), turned);
}

TEST(Camera, StepsComposeOnTheLeftInCameraAxes) {
    const auto turned = [](std::initializer_list<CPoint> points) {
        Camera camera = PlacedCamera({2, 2, 2});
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
    Camera camera = PlacedCamera({2, 2, 2});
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
    const Camera camera = PlacedCamera({2, 2, 2}); // viewport (16, 16, 784, 584)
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

} // namespace
