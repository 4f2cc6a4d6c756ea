// The view's picture at a device pixel ratio: its size, margin and viewport
// in device pixels, pens and frame as wide as the ratio makes them, the
// mouse still in logical pixels, and a new ratio drawing again with the
// camera kept.

#include "math/IdentityMatrix.h"
#include "platform/window/VirtualKeys.h"
#include "reference/StraightforwardRebuild.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/view/ViewTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// A scene of the example's quadrics in a picture of the given size.
std::string SceneOfSize(const std::string& size) {
    return Records(size, "0.01 0.5", "1 1 1 1 1 8 5 2", "1 1 1 1 1 8 5 2", "1 1 1 1 1 8 5 2");
}

struct GeometryCase {
    double ratio;
    const char* size;
    CSize picture; // in device pixels
    CRect viewport;
    int frame; // the frame's width in device pixels
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
    *os << c.size << " at " << c.ratio;
}

class Geometry : public testing::TestWithParam<GeometryCase> {};

// The picture is round(W x S) by round(H x S) and the margin round(16 x S)
// on every side, halves rounded up; the frame lies inside the viewport's
// edge, round(S) pixels wide.
TEST_P(Geometry, IsTheLogicalOneTimesTheRatio) {
    const GeometryCase& c = GetParam();
    ViewFixture f;
    f.Load(SceneOfSize(c.size));
    f.view.SetScale(c.ratio);
    f.Start();
    EXPECT_EQ(f.view.GetPixelScale().GetRatio(), c.ratio);
    EXPECT_EQ(f.view.GetPictureSize(), c.picture);
    EXPECT_EQ(f.view.GetPicture().GetSize(), c.picture);
    EXPECT_EQ(f.view.GetViewport(), c.viewport);
    EXPECT_EQ(f.view.GetContentScale(), c.ratio);
    // The scrolled area stays the logical picture.
    EXPECT_EQ(f.view.GetTotalSize(), f.doc.GetPictureSize());
    const double aspect = static_cast<double>(c.viewport.Width()) / c.viewport.Height();
    EXPECT_DOUBLE_EQ(f.view.GetProjection()[1][1], aspect * f.view.GetProjection()[0][0]);

    // The frame across the middle, the scene moved far away from it.
    for (int notch = 0; notch < 40; ++notch) {
        f.view.OnMouseWheel(0, -120, CPoint());
    }
    f.Paint();
    const QImage& picture = pixel::Of(f.view.GetPicture().GetImage());
    const int row = c.picture.cy / 2;
    for (int x = 0; x < c.viewport.left + c.frame + 2; ++x) {
        const bool frame = x >= c.viewport.left && x < c.viewport.left + c.frame;
        EXPECT_EQ(picture.pixel(x, row), frame ? kBlack : kWhite) << "column " << x;
    }
    for (int x = c.viewport.right - c.frame - 2; x < c.picture.cx; ++x) {
        const bool frame = x >= c.viewport.right - c.frame && x < c.viewport.right;
        EXPECT_EQ(picture.pixel(x, row), frame ? kBlack : kWhite) << "column " << x;
    }
    const int column = c.picture.cx / 2;
    for (int y = 0; y < c.picture.cy; ++y) {
        if (y == c.viewport.top + c.frame + 2) {
            y = c.viewport.bottom - c.frame - 2;
        }
        const bool frame = (y >= c.viewport.top && y < c.viewport.top + c.frame) ||
                           (y >= c.viewport.bottom - c.frame && y < c.viewport.bottom);
        EXPECT_EQ(picture.pixel(column, y), frame ? kBlack : kWhite) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, Geometry,
    testing::Values(GeometryCase{1, "640 480", {640, 480}, {16, 16, 624, 464}, 1},
                    GeometryCase{2, "640 480", {1280, 960}, {32, 32, 1248, 928}, 2},
                    GeometryCase{1.5, "640 480", {960, 720}, {24, 24, 936, 696}, 2},
                    GeometryCase{1.5, "641 481", {962, 722}, {24, 24, 938, 698}, 2},
                    GeometryCase{1.25, "641 481", {801, 601}, {20, 20, 781, 581}, 1},
                    GeometryCase{1.75, "333 277", {583, 485}, {28, 28, 555, 457}, 2},
                    GeometryCase{3, "200 100", {600, 300}, {48, 48, 552, 252}, 3},
                    GeometryCase{0.5, "641 481", {321, 241}, {8, 8, 313, 233}, 1}));

// Pens of width 0 to 3 drawn as horizontal lines: round(width x S) rows, at
// least one.
TEST(Scale, PensAreTheirWidthTimesTheRatioRoundedAndAtLeastOnePixel) {
    const struct {
        double ratio;
        int rows[4]; // for pens of width 0, 1, 2 and 3
    } cases[] = {
        {1, {1, 1, 2, 3}}, {1.25, {1, 1, 3, 4}}, {1.5, {1, 2, 3, 5}},
        {2, {1, 2, 4, 6}}, {0.5, {1, 1, 1, 2}},
    };
    for (const auto& c : cases) {
        for (int width = 0; width <= 3; ++width) {
            SCOPED_TRACE(testing::Message() << "width " << width << " at " << c.ratio);
            // The x axis is drawn with the pen, the rest is left out.
            ViewFixture f;
            f.Load(kThreeSpheres);
            for (int i = 0; i < f.doc.GetWireframeCount(); ++i) {
                Wireframe* w = f.doc.GetWireframe(i);
                w->SetPenWidth(width);
                w->SetColor(i == 3 ? RGB(255, 0, 0) : RGB(255, 255, 255));
            }
            f.view.SetScale(c.ratio);
            f.Start();
            f.Paint();
            const QImage& picture = pixel::Of(f.view.GetPicture().GetImage());
            // A column through the axis, right of the centre.
            const int x = f.view.GetPictureSize().cx * 7 / 8;
            int red = 0;
            for (int y = 0; y < picture.height(); ++y) {
                red += picture.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
            }
            EXPECT_EQ(red, c.rows[width]);
        }
    }
}

// A drag, a key and a wheel notch move the camera as far at any ratio: the
// mouse works in the window's logical pixels.
TEST(Scale, TheMouseAndTheKeysMoveTheCameraInLogicalPixels) {
    Matrix4 rotation[2];
    double distance[2];
    for (int k = 0; k < 2; ++k) {
        ViewFixture f;
        f.Load(kThreeSpheres);
        f.view.SetScale(k == 0 ? 1 : 2);
        f.Start();
        Drag(f.view, CPoint(100, 100), CPoint(130, 90));
        f.view.OnKeyDown(VK_RIGHT, 1, 0);
        f.view.OnMouseWheel(0, 120, CPoint(5, 5));
        rotation[k] = f.view.GetRotation();
        distance[k] = f.view.GetDistance();
    }
    EXPECT_EQ(rotation[1], rotation[0]);
    EXPECT_EQ(distance[1], distance[0]);
    EXPECT_NE(rotation[0], IdentityMatrix<4>());
}

// A new ratio after the initial update, as a move to another screen makes
// it: the picture is made and drawn at it, the camera stays where the user
// put it.
TEST(Scale, ANewRatioDrawsThePictureAgainAndKeepsTheCamera) {
    ViewFixture f;
    f.Load(kThreeSpheres);
    f.Start();
    Drag(f.view, CPoint(0, 0), CPoint(25, 40));
    f.view.OnMouseWheel(0, -240, CPoint());
    f.Paint();
    const Matrix4 rotation = f.view.GetRotation();
    const double distance = f.view.GetDistance();
    const double zNear = f.view.GetZNear();

    f.view.SetScale(2);
    EXPECT_FALSE(f.view.IsPictureValid());
    EXPECT_EQ(f.view.GetRotation(), rotation);
    EXPECT_EQ(f.view.GetDistance(), distance);
    EXPECT_EQ(f.view.GetZNear(), zNear);
    EXPECT_EQ(f.view.GetViewport(), CRect(32, 32, 1248, 928));
    const QImage shown = f.Paint();
    EXPECT_EQ(shown.size(), QSize(1280, 960));
    EXPECT_EQ(shown, StraightforwardPicture(f.view, f.doc));

    // The screen's ratio again: no window, 1.
    f.view.SetScale(0);
    EXPECT_EQ(f.Paint(), StraightforwardPicture(f.view, f.doc));
    EXPECT_EQ(f.view.GetPicture().GetSize(), CSize(640, 480));
}

// A new ratio while the document changes waits until it has changed: the
// view reads nothing of a document being filled.
TEST(Scale, ANewRatioWaitsWhileTheDocumentChanges) {
    ViewFixture f;
    f.Load(kThreeSpheres);
    f.Start();
    f.Paint();
    f.view.OnDocumentChanging();
    f.view.SetScale(2);
    EXPECT_EQ(f.view.GetPixelScale().GetRatio(), 1.0);
    EXPECT_EQ(f.view.GetPicture().GetSize(), CSize(640, 480));
    f.view.OnDocumentChanged();
    EXPECT_EQ(f.view.GetPixelScale().GetRatio(), 2.0);
    EXPECT_EQ(f.Paint(), StraightforwardPicture(f.view, f.doc));
}

// A ratio asked for outright is kept even when its picture cannot be made:
// the command line then says so, as for any picture too large.
TEST(Scale, APictureTooLargeAtAGivenRatioIsNotMade) {
    ViewFixture f;
    f.Load(SceneOfSize("9000 10"));
    f.view.SetScale(2);
    f.Start();
    EXPECT_FALSE(f.view.HasPicture());
    EXPECT_EQ(f.view.GetPictureSize(), CSize(18000, 20));
    f.Paint();
}

// The picture of a background rebuild at a new ratio: until it is done the
// paints show the last picture of the old one, at its own scale.
TEST(Scale, TheBackgroundShowsTheOldPictureUntilTheNewRatioIsDrawn) {
    ViewFixture f;
    f.Load(kThreeSpheres);
    f.view.SetBackgroundRebuild(true);
    f.Start();
    f.Paint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.view.IsPictureValid(); }, 60000));
    const QImage old = pixel::Of(f.view.GetPicture().GetImage());
    f.view.SetScale(1.5);
    EXPECT_EQ(f.view.GetContentScale(), 1.0);
    EXPECT_EQ(pixel::Of(f.view.GetPicture().GetImage()), old);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            f.Paint();
            return f.view.IsPictureValid() && f.view.GetContentScale() == 1.5;
        },
        60000));
    EXPECT_EQ(pixel::Of(f.view.GetPicture().GetImage()), StraightforwardPicture(f.view, f.doc));
}

} // namespace
