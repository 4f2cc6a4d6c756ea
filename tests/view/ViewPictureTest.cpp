#include "platform/draw/CBitmap.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/CPen.h"
#include "platform/draw/GdiConstants.h"
#include "platform/draw/QtPixels.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/PixelPicture.h"
#include "tests/view/PaintedPixels.h"
#include "tests/view/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace {

using painted::kBlack;
using painted::kWhite;
using painted::PaintedCount;

TEST(Render, TheViewPlacesItsCameraForTheDocument) {
    SizedDoc doc({10, 4, 6});
    COskeltView view;
    view.SetDocument(&doc);
    view.OnInitialUpdate();
    EXPECT_EQ(view.GetViewport(), CRect(16, 16, 784, 584));
    EXPECT_DOUBLE_EQ(view.GetZNear(), 18.660254);
    EXPECT_DOUBLE_EQ(view.GetZFar(), 27.660254);
    EXPECT_DOUBLE_EQ(view.GetDistance(), 21.660254);
    EXPECT_DOUBLE_EQ(view.GetMinDistance(), 9.330127);
    EXPECT_DOUBLE_EQ(view.GetProjection()[0][0], 3.7320508075688776);
}

TEST(Render, WithoutADocumentNothingChanges) {
    COskeltView view;
    view.InitializeCamera();
    view.OnInitialUpdate();
    EXPECT_EQ(view.GetZNear(), 0.0);
    EXPECT_EQ(view.GetRotation(), Matrix4());
    EXPECT_FALSE(view.HasPicture());
    QImage window(4, 4, QImage::Format_RGB32);
    window.fill(qRgb(1, 2, 3));
    PixelBuffer dcPixels = QtPixels::Over(window);
    CPaintDC dc(dcPixels);
    view.OnDraw(&dc);
    EXPECT_EQ(window.pixel(0, 0), qRgb(1, 2, 3));
}

TEST(Render, EmptyDocumentShowsOnlyTheFrame) {
    ViewFixture f;
    f.Start();
    const QImage shown = f.Paint();
    const QImage& picture = pixel::Of(f.view.GetPicture().GetImage());
    ASSERT_EQ(picture.size(), QSize(800, 600));
    EXPECT_EQ(shown, picture);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const bool frame = ((x == 16 || x == 783) && y >= 16 && y <= 583) ||
                               ((y == 16 || y == 583) && x >= 16 && x <= 783);
            ASSERT_EQ(picture.pixel(x, y), frame ? kBlack : kWhite) << x << "," << y;
        }
    }
}

TEST(Render, AValidPictureIsOnlyCopied) {
    ViewFixture f;
    f.Load(kThreeSpheres);
    f.Start();
    const QImage first = f.Paint();
    ASSERT_TRUE(f.view.IsPictureValid());
    // The scene changes under the view, which is not told: the copy stays.
    f.doc.OnNewDocument();
    f.Load(Records("640 480", "0.01 0.5", "1 1 1 1 1 3 3 2", "1 1 1 1 1 3 3 2", "1 1 1 1 1 3 3 2"));
    EXPECT_EQ(f.Paint(), first);
    f.view.InvalidatePicture();
    EXPECT_FALSE(f.view.IsPictureValid());
    EXPECT_NE(f.Paint(), first);
    EXPECT_TRUE(f.view.IsPictureValid());
}

TEST(Render, ThreeSpheresMatchTheGoldenPicture) {
    ViewFixture f;
    f.Load(kThreeSpheres);
    f.Start();
    f.Paint();
    const QImage actual = pixel::Of(f.view.GetPicture().GetImage());
    const QString dir = QString(OSKELT_TEST_DATA_DIR) + "/golden/";
    const QImage expected = QImage(dir + "three-spheres.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull()) << "missing " << dir.toStdString() << "three-spheres.png";
    if (actual != expected) {
        actual.save(dir + "actual-three-spheres.png");
        FAIL() << "the picture differs from golden/three-spheres.png; the actual one is saved "
                  "next to it as actual-three-spheres.png";
    }
}

TEST(Render, ColoursAndPenWidthsOfTheScene) {
    ViewFixture f;
    f.Load(kThreeSpheres);
    f.Start();
    f.Paint();
    const QImage& picture = pixel::Of(f.view.GetPicture().GetImage());
    // The x axis runs right from the centre in red, three pixels wide.
    int redRows = 0;
    for (int y = 200; y < 280; ++y) {
        redRows += picture.pixel(560, y) == qRgb(255, 0, 0) ? 1 : 0;
    }
    EXPECT_EQ(redRows, 3);
    // The box is navy.
    bool navy = false;
    for (int x = 0; x < 640 && !navy; ++x) {
        navy = picture.pixel(x, 240) == qRgb(0, 0, 128);
    }
    EXPECT_TRUE(navy);
}

// A scene far deeper than wide, so that the wheel can take the camera inside
// its box: quadrics without meridians, whose two one-point parallels sit on
// the poles, shrunk to nothing across and one of them stretched along z. They
// set a scene extent of (3, 1, 12) and draw nothing. At the closest distance,
// 2.799038, the box's back face lies in front of the camera, its front face
// behind it, and its four long edges run from one to the other.
TEST(Render, TheCameraInsideTheSceneCutsEdgesThatPassBehindItAtTheNearPlane) {
    ViewFixture f;
    f.Load(Records("96 64", "0.01 1", "1 1 0 0 6 0 2 1", "1 1 0 0 0 0 2 1", "1 1 0 0 0 0 2 1"));
    ASSERT_EQ(f.doc.GetSceneSize(), Vector3(3, 1, 12));
    f.Start();
    for (int notch = 0; notch < 20; ++notch) {
        f.view.OnMouseWheel(0, 120, CPoint());
    }
    ASSERT_EQ(f.view.GetDistance(), 2.799038);
    f.Paint();
    const QImage& picture = pixel::Of(f.view.GetPicture().GetImage());
    const pixel::Palette palette = {{'.', kWhite}, {'#', kBlack}, {'n', qRgb(0, 0, 128)}};
    // The back face's corners land on (27.46, 38.07), (67.54, 24.93) and so
    // on. Each long edge runs from its corner towards its end behind the
    // camera, which divided by |w| keeps the corner's side and lies further
    // out, and is cut where the interpolation between the two reaches the
    // near plane, about an eighth of the way: at (23.36, 39.42), (71.64,
    // 23.58), ... The front face, wholly behind the camera, and the axes,
    // nearer than the near plane, are not drawn.
    const pixel::Rows viewport = {
        "################################################################",
        "#..............................................................#",
        "#..............................................................#",
        "#..............................................................#",
        "#..............................................................#",
        "#..............................................................#",
        "#..............................................................#",
        "#.....nnn.............................................nnn......#",
        "#.....nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn......#",
        "#........nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn.........#",
        "#.........nn.......................................nn..........#",
        "#.........nn.......................................nn..........#",
        "#.........nn.......................................nn..........#",
        "#.........nn.......................................nn..........#",
        "#.........nn.......................................nn..........#",
        "#.........nn.......................................nn..........#",
        "#.........nn.......................................nn..........#",
        "#.........nn.......................................nn..........#",
        "#.........nn.......................................nn..........#",
        "#.........nn.......................................nn..........#",
        "#.........nn.......................................nn..........#",
        "#........nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn.........#",
        "#.....nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn......#",
        "#.....nnn.............................................nnn......#",
        "#..............................................................#",
        "#..............................................................#",
        "#..............................................................#",
        "#..............................................................#",
        "#..............................................................#",
        "#..............................................................#",
        "#..............................................................#",
        "################################################################",
    };
    EXPECT_TRUE(pixel::Matches(picture.copy(16, 16, 64, 32), viewport, palette, "viewport"));
    EXPECT_EQ(PaintedCount(picture) - PaintedCount(picture.copy(16, 16, 64, 32)), 0)
        << "nothing outside the frame";
}

// The rotation turns the scene about its centre, the world origin, in front
// of the camera, after each wireframe's own transform: a drag of (24, -18)
// pixels turns it by 0.3 rad, its near side to the upper right. The
// quadrics are single points that draw nothing; the scene's extent is
// (3, 1, 4).
TEST(Render, ATurnedSceneTurnsAboutItsCentre) {
    ViewFixture f;
    f.Load(Records("96 64", "0.01 1", "1 1 0 0 0 0 2 1", "1 1 0 0 0 0 2 1", "1 1 0 0 0 0 2 1"));
    ASSERT_EQ(f.doc.GetSceneSize(), Vector3(3, 1, 4));
    f.Start();
    f.view.OnLButtonDown(MK_LBUTTON, CPoint(10, 40));
    f.view.OnMouseMove(MK_LBUTTON, CPoint(34, 22));
    f.Paint();
    const QImage& picture = pixel::Of(f.view.GetPicture().GetImage());
    const pixel::Palette palette = {{'.', kWhite},          {'#', kBlack},
                                    {'n', qRgb(0, 0, 128)}, {'r', qRgb(255, 0, 0)},
                                    {'g', qRgb(0, 255, 0)}, {'b', qRgb(0, 0, 255)}};
    // The frame and four pixels around it: the wide pens reach past the frame.
    const QRect around(12, 12, 72, 40);
    // The axes leave the centre (47.5, 31.5): x to (71.60, 32.02), y up to
    // (47.32, 23.18), z to the upper right, (57.89, 23.83). The box's near
    // face reaches past the right edge, its far face lies left of the centre.
    const pixel::Rows rows = {
        "........................................................................",
        "........................................................................",
        "........................................................................",
        "............nn..........................................................",
        "....########nn######################################################....",
        "....#.......nn.....................................................#....",
        "....#.......nn....................................................nn....",
        "....#......nn...................................................nnnn....",
        "....#......nn.................................................nnnn.#....",
        "....#......nn...............................................nnnnn..#....",
        "....#......nn.....................ggg......................nnnn....#....",
        "....#......nn.....................ggg........bbb.........nnnn......#....",
        "....#......nn.....................ggg.......bbbb.......nnnn........#....",
        "....#......nn.....................ggg......bbbbb.....nnnn..........#....",
        "....#.....nn......................ggg.....bbbb.....nnnn............#....",
        "....#.....nn......................ggg...bbbbb....nnnnn.............#....",
        "....#.....nnnnnnnnnnnnnnnnnnn......ggg.bbbbb....nnnn...............#....",
        "....#.....nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn.................#....",
        "....#.....nn.................nnnnnnnnnnnnnnnnnnn...................#....",
        "....#.....nn.......................bbbbbrrrrrrnnrrrrrrrrrrrrrr.....#....",
        "....#.....nn.......................bbbbrrrrrrrnnrrrrrrrrrrrrrr.....#....",
        "....#.....nn.......................bbbrrrrrrrnnnnnnnnnnnnrrrrr.....#....",
        "....#.....nnnn...............................nnnnnnnnnnnnnnnnnnnnnnn....",
        "....#.....nnnn................................nn........nnnnnnnnnnnn....",
        "....#.....nnnn................................nn.................nnn....",
        "....#.....nnn.................................nn.............nnnnnnn....",
        "....#.....nnn.................................nn.........nnnnnnnn..#....",
        "....#.....nnn.................................nn.....nnnnnnnn......#....",
        "....#.....nn..................................nn.nnnnnnnn..........#....",
        "....#.....nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn..............#....",
        "....#.....nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn..................#....",
        "....#..............................................................#....",
        "....#..............................................................#....",
        "....#..............................................................#....",
        "....#..............................................................#....",
        "....################################################################....",
        "........................................................................",
        "........................................................................",
        "........................................................................",
        "........................................................................",
    };
    EXPECT_TRUE(pixel::Matches(picture.copy(around), rows, palette, "viewport"));
    EXPECT_EQ(PaintedCount(picture) - PaintedCount(picture.copy(around)), 0);
}

struct TinyCase {
    int width, height;
};

void PrintTo(const TinyCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class TinyPicture : public testing::TestWithParam<TinyCase> {};

TEST_P(TinyPicture, IsClearedAndFramedWithoutWireframes) {
    const TinyCase c = GetParam();
    ViewFixture f;
    f.Load(Records(std::to_string(c.width) + " " + std::to_string(c.height), "0.01 1",
                   "1 1 1 1 1 8 5 2", "1 1 1 1 1 8 5 2", "1 1 1 1 1 8 5 2"));
    ASSERT_EQ(f.doc.GetWireframeCount(), 7);
    f.Start();
    ASSERT_TRUE(f.view.HasPicture());
    f.Paint();
    const QImage& picture = pixel::Of(f.view.GetPicture().GetImage());
    ASSERT_EQ(picture.size(), QSize(c.width, c.height));
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const QRgb p = picture.pixel(x, y);
            ASSERT_TRUE(p == kWhite || p == kBlack) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TinyPicture,
                         testing::Values(TinyCase{1, 1}, TinyCase{20, 20}, TinyCase{32, 32},
                                         TinyCase{32, 200}, TinyCase{400, 32}));

TEST(Render, APictureThatCannotBeMadeShowsNothing) {
    ViewFixture f;
    f.Load(Records("100000 100000", "0.01 1", "1 1 1 1 1 8 5 2", "1 1 1 1 1 8 5 2",
                   "1 1 1 1 1 8 5 2"));
    ASSERT_EQ(f.doc.GetWireframeCount(), 7);
    f.Start();
    EXPECT_FALSE(f.view.HasPicture());
    QImage window(8, 8, QImage::Format_RGB32);
    window.fill(qRgb(1, 2, 3));
    PixelBuffer dcPixels = QtPixels::Over(window);
    CPaintDC dc(dcPixels);
    f.view.OnDraw(&dc);
    EXPECT_EQ(window.pixel(3, 3), qRgb(1, 2, 3));
}

TEST(Render, ZeroPictureHasNoPicture) {
    ViewFixture f;
    f.Load(Records("0 0", "0.01 1", "1 1 1 1 1 8 5 2", "1 1 1 1 1 8 5 2", "1 1 1 1 1 8 5 2"));
    f.Start();
    EXPECT_FALSE(f.view.HasPicture());
    f.Paint();
}

} // namespace
