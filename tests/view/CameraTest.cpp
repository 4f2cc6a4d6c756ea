#include "math/IdentityMatrix.h"
#include "tests/view/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

namespace {

struct CameraCase {
    Vector3 extent;
    double zNear, zFar, distance, minDistance;
};

void PrintTo(const CameraCase& c, std::ostream* os) {
    *os << std::setprecision(9) << "extent (" << c.extent.x() << ", " << c.extent.y() << ", "
        << c.extent.z() << ")";
}

class Camera : public testing::TestWithParam<CameraCase> {};

TEST_P(Camera, IsPlacedFromTheSceneExtent) {
    const CameraCase& c = GetParam();
    SizedDoc doc(c.extent);
    COskeltView view;
    view.SetDocument(&doc);
    view.OnInitialUpdate();
    EXPECT_DOUBLE_EQ(view.GetZNear(), c.zNear);
    EXPECT_DOUBLE_EQ(view.GetZFar(), c.zFar);
    EXPECT_DOUBLE_EQ(view.GetDistance(), c.distance);
    EXPECT_DOUBLE_EQ(view.GetMinDistance(), c.minDistance);
    EXPECT_EQ(view.GetRotation(), Matrix4(IdentityMatrix<4>()));
}

INSTANTIATE_TEST_SUITE_P(
    Extents, Camera,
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
    SizedDoc doc({2, 2, 2});
    COskeltView view;
    view.SetDocument(&doc);
    view.OnInitialUpdate();
    EXPECT_EQ(view.GetViewport(), CRect(16, 16, 784, 584));
    const Matrix4& p = view.GetProjection();
    const double aspect = 768.0 / 568.0;
    EXPECT_DOUBLE_EQ(p[0][0], 3.7320508075688776);
    EXPECT_DOUBLE_EQ(p[1][1], aspect * 3.7320508075688776);
    EXPECT_NEAR(p[1][1], 5.0461532, 1e-7);
    // Row 2 holds F / (F - N) and F N / (F - N) for the negated distances.
    const double n = view.GetZNear();
    const double f = view.GetZFar();
    EXPECT_DOUBLE_EQ(p[2][2], f / (f - n));
    EXPECT_DOUBLE_EQ(p[2][3], f * n / (f - n));
    EXPECT_EQ(p[3][2], 1.0);
    EXPECT_EQ(p[3][3], 0.0);
}

TEST(Camera, RoundingIsDoneOnceAndOnlyForTheClippingDistances) {
    // zNear = 1.5 / tan(pi / 12) = 5.598076..., rounded; the distance is not.
    SizedDoc doc({3, 1, 0.3333333});
    COskeltView view;
    view.SetDocument(&doc);
    view.OnInitialUpdate();
    EXPECT_DOUBLE_EQ(view.GetZNear(), 5.598076);
    EXPECT_DOUBLE_EQ(view.GetDistance(), 0.3333333 * 0.5 + 5.598076);
    EXPECT_DOUBLE_EQ(view.GetMinDistance(), 5.598076 * 0.5);
}

TEST(Camera, WithoutADocumentNothingChanges) {
    COskeltView view;
    view.InitializeCamera();
    view.OnInitialUpdate();
    EXPECT_EQ(view.GetZNear(), 0.0);
    EXPECT_EQ(view.GetRotation(), Matrix4());
    EXPECT_FALSE(view.HasPicture());
    QImage window(4, 4, QImage::Format_RGB32);
    window.fill(qRgb(1, 2, 3));
    CPaintDC dc(window);
    view.OnDraw(&dc);
    EXPECT_EQ(window.pixel(0, 0), qRgb(1, 2, 3));
}

} // namespace
