// Smooth lines against the crisp picture of the same camera: the same lines,
// with intermediate shades only next to them, the frame as it was, and the
// wireframes painted in their order on any number of threads.

#include "tests/scene/SceneTestSupport.h"
#include "tests/view/ViewTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

const std::string kDense = Records("400 300", "0.01 0.5", "1 1 1 1 1 60 60 4",
                                   "0.5 2 1 1 1 60 60 4", "2 0.3 1 1 1 60 60 4");

struct SmoothCase {
    const char* name;
    std::string scene;
    double ratio;
};

void PrintTo(const SmoothCase& c, std::ostream* os) {
    *os << c.name << " at " << c.ratio;
}

// The picture of scene, turned a little, crisp or smooth.
QImage Picture(const SmoothCase& c, bool smooth, int threads = 0) {
    ViewFixture f;
    f.Load(c.scene);
    f.view.SetScale(c.ratio);
    f.view.SetRenderThreadCount(threads);
    f.Start();
    f.view.SetSmoothLines(smooth);
    Drag(f.view, CPoint(0, 0), CPoint(17, -9));
    f.Paint();
    return pixel::Of(f.view.GetPicture().GetImage());
}

class SmoothLines : public testing::TestWithParam<SmoothCase> {};

// Every pixel the smooth picture paints lies within a pixel of one the crisp
// picture paints, and every pixel the crisp one paints is painted in the
// smooth one too: the same lines, shaded at their edges.
TEST_P(SmoothLines, DrawTheSameLinesWithShadesOnlyNextToThem) {
    const QImage crisp = Picture(GetParam(), false);
    const QImage smooth = Picture(GetParam(), true);
    ASSERT_EQ(smooth.size(), crisp.size());
    int shaded = 0;
    for (int y = 0; y < crisp.height(); ++y) {
        for (int x = 0; x < crisp.width(); ++x) {
            if (crisp.pixel(x, y) != kWhite) {
                ASSERT_NE(smooth.pixel(x, y), kWhite) << "crisp pixel " << x << ", " << y;
            } else if (smooth.pixel(x, y) != kWhite) {
                ASSERT_TRUE(PaintedNear(crisp, x, y)) << "smooth pixel " << x << ", " << y;
            }
            shaded += smooth.pixel(x, y) != crisp.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(shaded, 0) << "the smooth picture has its shades";
}

// The wireframes go to the picture in their order, a later one over an
// earlier one, whichever thread projects them.
TEST_P(SmoothLines, AreTheSameOnEveryThreadCount) {
    const QImage one = Picture(GetParam(), true, 1);
    for (const int threads : {2, 5}) {
        EXPECT_EQ(Picture(GetParam(), true, threads), one) << threads << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SmoothLines,
                         testing::Values(SmoothCase{"example", std::string(kThreeSpheres), 1},
                                         SmoothCase{"example", std::string(kThreeSpheres), 2},
                                         SmoothCase{"dense", kDense, 1},
                                         SmoothCase{"dense", kDense, 1.5}));

// The frame is no line: drawn alone it is the crisp one, pixel for pixel, at
// every ratio.
TEST(SmoothLines, LeaveTheFrameCrisp) {
    for (const double ratio : {1.0, 1.5, 2.0}) {
        SizedDoc doc({2, 2, 2});
        QImage pictures[2];
        for (const bool smooth : {false, true}) {
            ViewFixture f;
            f.view.SetScale(ratio);
            f.view.SetSmoothLines(smooth);
            f.Start(doc);
            f.Paint();
            pictures[smooth ? 1 : 0] = pixel::Of(f.view.GetPicture().GetImage());
        }
        EXPECT_EQ(pictures[1], pictures[0]) << ratio;
    }
}

// Turned on and off again, the lines are the crisp ones: the golden picture.
TEST(SmoothLines, OffAgainGiveTheCrispPicture) {
    ViewFixture f;
    f.Load(kThreeSpheres);
    f.Start();
    const QImage crisp = f.Paint();
    f.view.SetSmoothLines(true);
    EXPECT_FALSE(f.view.IsPictureValid());
    EXPECT_NE(f.Paint(), crisp);
    f.view.SetSmoothLines(false);
    EXPECT_EQ(f.Paint(), crisp);
}

// The background draws the smooth picture a rebuild within the paint draws.
TEST(SmoothLines, InTheBackgroundAreThoseOfARebuildWithinThePaint) {
    const SmoothCase dense{"dense", kDense, 1};
    ViewFixture f;
    f.Load(kDense);
    f.view.SetBackgroundRebuild(true);
    f.Start();
    f.view.SetSmoothLines(true);
    Drag(f.view, CPoint(0, 0), CPoint(17, -9));
    f.Paint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.view.IsPictureValid(); }, 60000));
    EXPECT_EQ(f.Paint(), Picture(dense, true));
}

} // namespace
