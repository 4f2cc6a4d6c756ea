/*
 * Checks what the view paints, from one segment to whole pictures, by looking at the pixels. The
 * segment tests call DrawSegment on a bitmap of their own and need no scene. The picture tests use
 * the fixture in the order Load, Start, Paint, and then read the picture that the view holds. The
 * background is white, so any other pixel counts as painted, and expected columns and rows follow
 * from the viewport. One scene is compared with a stored picture, and a view with nothing to show
 * must leave the window's pixels as they were.
 */
#include "platform/draw/CBitmap.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/CPen.h"
#include "platform/draw/GdiConstants.h"
#include "tests/platform/PixelPicture.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/view/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// The painted columns of one row of image: first and last, or (-1, -1).
std::pair<int, int> PaintedColumns(const QImage& image, int row) {
    // The -1 in first also marks that nothing was found yet. Gaps between first and last do not
    // show in the result.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, row) != kWhite) {
            if (first < 0) {
                first = x;
            }
            last = x;
        }
    }
    return {first, last};
}

// Takes in the whole picture, so it also catches pixels on rows that PaintedColumns was not asked
// about.
int PaintedCount(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += image.pixel(x, y) != kWhite ? 1 : 0;
        }
    }
    return n;
}

// A segment in normalized coordinates drawn by a view of the default
// 800 x 600 picture (viewport 16, 16, 784, 584) into a white picture.
class SegmentTest : public testing::Test {
protected:
    // No scene is loaded: Start alone gives the view its default viewport, and the bitmap has the
    // size of that picture. The white fill matters, since the helpers count every pixel that is
    // not white.
    SegmentTest() {
        fixture.Start();
        dc.CreateCompatibleDC(nullptr);
        picture.CreateCompatibleBitmap(&dc, 800, 600);
        dc.SelectObject(&picture);
        dc.FillRect(CRect(0, 0, 800, 600), GetSysColorBrush(COLOR_WINDOW));
    }

    // Adds to what is already painted, so a test that looks at a second line alone must clear the
    // picture first. The result refers to the picture's image and is no copy.
    const QImage& Draw(Vector3 a, Vector3 b) {
        fixture.view.DrawSegment(dc, a, b);
        return picture.GetImage();
    }

    ViewFixture fixture;
    CDC dc;
    CBitmap picture;
};

TEST_F(SegmentTest, InsideIsMappedToPixelsWithoutItsEndPixel) {
    // A column is 16 + (x + 1) / 2 * 767: for x = -0.5 that is 16 + 191.75 = 207.75.
    const QImage& image = Draw({-0.5, 0, -0.5}, {0.5, 0, -0.5});
    // Columns 207.75 and 591.25 round to 208 and 591; row 299.5 to 300.
    // The end pixel is left out.
    EXPECT_EQ(PaintedColumns(image, 300), std::make_pair(208, 590));
    // 383 pixels in all, so the line has no gaps and nothing lies off its row.
    EXPECT_EQ(PaintedCount(image), 591 - 208);
}

TEST_F(SegmentTest, CutAtTheRightPlaneEndsOnTheLastColumn) {
    // Cut at x = 1.000001, column 783.0003835: 783. x = 0 is column 399.5: 400.
    // Whichever end is cut, the line goes from the first end towards the
    // second and leaves the second's pixel out.
    EXPECT_EQ(PaintedColumns(Draw({0, 0, -0.5}, {3, 0, -0.5}), 300), std::make_pair(400, 782));
    // The first line left columns 400 to 782 painted; column 400 would make the second line seem
    // one pixel longer.
    dc.FillRect(CRect(0, 0, 800, 600), GetSysColorBrush(COLOR_WINDOW));
    EXPECT_EQ(PaintedColumns(Draw({2, 0, -0.5}, {0, 0, -0.5}), 300), std::make_pair(401, 783));
}

TEST_F(SegmentTest, RightEdgeMapsToTheLastColumnInsideTheFrame) {
    // A vertical segment on x = 1: column left + W - 1 = 783.
    const QImage& image = Draw({1, -0.5, -0.5}, {1, 0.5, -0.5});
    EXPECT_EQ(PaintedColumns(image, 300), std::make_pair(783, 783));
}

TEST_F(SegmentTest, OutsideBehindOrNotFiniteDrawsNothing) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<Vector3, Vector3> segments[] = {
        {{1.5, 0, -0.5}, {1.5, 0.5, -0.5}},    // beyond the right plane
        {{1.000001, 0, -0.5}, {1.5, 0, -0.5}}, // one end on it, one beyond
        {{0, 0, 0.5}, {0.2, 0, 2}},            // behind the near plane
        {{0, 0, -1.5}, {0.2, 0, -2}},          // beyond the far plane
        {{inf, 0, -0.5}, {0, 0, -0.5}},        // a point at w = 0
        {{0, nan, -0.5}, {0, 0, -0.5}},
        {{0, 0, -0.5}, {-inf, -inf, -inf}},
    };
    for (const auto& [a, b] : segments) {
        EXPECT_EQ(PaintedCount(Draw(a, b)), 0) << a.x() << "," << a.y() << "," << a.z();
    }
}

TEST_F(SegmentTest, NearPlaneCutKeepsTheFrontPart) {
    const QImage& image = Draw({0, 0, 0.5}, {0.5, 0, -0.5});
    // The cut at z = 0.000001 lies half way: x = 0.2499995 (column 495.37).
    const auto [first, last] = PaintedColumns(image, 300);
    EXPECT_EQ(first, 495);
    // The end inside the volume is not cut: it rounds to 591, and that pixel is left out.
    EXPECT_EQ(last, 590);
}

TEST(Render, TheViewPlacesItsCameraForTheDocument) {
    SizedDoc doc({10, 4, 6});
    COskeltView view;
    view.SetDocument(&doc);
    view.OnInitialUpdate();
    EXPECT_EQ(view.GetViewport(), CRect(16, 16, 784, 584));
    // The expected figures fit together: half of 10 times 3.7320508 is 18.660254, 3 more is the
    // distance, 6 beyond that the far plane, and half of 18.660254 the least distance.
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
    // Neither white nor black, so that clearing the window or drawing a frame in it would show.
    window.fill(qRgb(1, 2, 3));
    CPaintDC dc(window);
    view.OnDraw(&dc);
    EXPECT_EQ(window.pixel(0, 0), qRgb(1, 2, 3));
}

TEST(Render, EmptyDocumentShowsOnlyTheFrame) {
    ViewFixture f;
    f.Start();
    const QImage shown = f.Paint();
    const QImage& picture = f.view.GetPicture().GetImage();
    ASSERT_EQ(picture.size(), QSize(800, 600));
    EXPECT_EQ(shown, picture);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            // The viewport ends at 784 and 584, which Rectangle leaves out, so the last frame
            // column is 783 and the last row 583.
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
    // The view draws the new scene only after this; painting then makes the picture valid again.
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
    const QImage actual = f.view.GetPicture().GetImage().convertToFormat(QImage::Format_RGB32);
    const QString dir = QString(OSKELT_TEST_DATA_DIR) + "/golden/";
    const QImage expected = QImage(dir + "three-spheres.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull()) << "missing " << dir.toStdString() << "three-spheres.png";
    if (actual != expected) {
        // Saved under another name, so that the stored picture is not overwritten.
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
    const QImage& picture = f.view.GetPicture().GetImage();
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

struct TinyCase {
    int width, height;
};

// GoogleTest finds this by argument-dependent lookup and prints 32x200 for a failing case instead
// of the struct's bytes.
void PrintTo(const TinyCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class TinyPicture : public testing::TestWithParam<TinyCase> {};

TEST_P(TinyPicture, IsClearedAndFramedWithoutWireframes) {
    const TinyCase c = GetParam();
    ViewFixture f;
    f.Load(Records(std::to_string(c.width) + " " + std::to_string(c.height), "0.01 1",
                   "1 1 1 1 1 8 5 2", "1 1 1 1 1 8 5 2", "1 1 1 1 1 8 5 2"));
    // Shows that the scene did load, so a picture without lines is not due to a refused scene.
    ASSERT_EQ(f.doc.GetWireframeCount(), 7);
    f.Start();
    ASSERT_TRUE(f.view.HasPicture());
    f.Paint();
    const QImage& picture = f.view.GetPicture().GetImage();
    ASSERT_EQ(picture.size(), QSize(c.width, c.height));
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const QRgb p = picture.pixel(x, y);
            ASSERT_TRUE(p == kWhite || p == kBlack) << x << "," << y;
        }
    }
}

// Each size has a side of at most 32, twice the margin of 16 pixels around the default viewport.
INSTANTIATE_TEST_SUITE_P(Sizes, TinyPicture,
                         testing::Values(TinyCase{1, 1}, TinyCase{20, 20}, TinyCase{32, 32},
                                         TinyCase{32, 200}, TinyCase{400, 32}));

TEST(Render, APictureThatCannotBeMadeShowsNothing) {
    ViewFixture f;
    f.Load(Records("100000 100000", "0.01 1", "1 1 1 1 1 8 5 2", "1 1 1 1 1 8 5 2",
                   "1 1 1 1 1 8 5 2"));
    ASSERT_EQ(f.doc.GetWireframeCount(), 7);
    f.Start();
    // The scene loads, but a picture of ten thousand million pixels cannot be made, and OnDraw
    // must then leave the window alone.
    EXPECT_FALSE(f.view.HasPicture());
    QImage window(8, 8, QImage::Format_RGB32);
    window.fill(qRgb(1, 2, 3));
    CPaintDC dc(window);
    f.view.OnDraw(&dc);
    EXPECT_EQ(window.pixel(3, 3), qRgb(1, 2, 3));
}

TEST(Render, ZeroPictureHasNoPicture) {
    ViewFixture f;
    f.Load(Records("0 0", "0.01 1", "1 1 1 1 1 8 5 2", "1 1 1 1 1 8 5 2", "1 1 1 1 1 8 5 2"));
    f.Start();
    EXPECT_FALSE(f.view.HasPicture());
    // Nothing is checked after this: painting without a picture only has to return.
    f.Paint();
}

} // namespace
