// Hidden lines in the view's picture, at ratios 1 and 2: off, the picture is
// the plain one bit for bit; Hide paints pens' colours only where the plain
// picture paints (within the pixel a split end may round to), and leaves out
// a good share of it; Dim paints the same places, the hidden parts in the
// pen's colour at 25 % over the background. (Where lines cross, the later
// wireframe is over the earlier one as in the plain picture, so a colour may
// show where the plain picture shows another's.)

#include "tests/scene/SceneTestSupport.h"
#include "tests/view/ViewTestSupport.h"
#include "view/HiddenLineMode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

// Three superquadrics close enough to hide one another, and the axes through
// them.
const std::set<QRgb> kPens = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                              qRgb(0, 0, 128)};

const std::string kScene = Records("320 240", "0.01 0.5", "1 1 1.4 1.4 1.4 16 9 2",
                                   "0.5 2 1 1 1 16 9 2", "2 0.3 1.2 1.2 1.2 16 9 2");

QImage Picture(double ratio, HiddenLineMode mode, bool setBack = false) {
    ViewFixture f;
    f.Load(kScene);
    f.view.SetScale(ratio);
    f.Start();
    if (setBack) {
        f.view.SetHiddenLines(HiddenLineMode::hide);
        f.Paint();
    }
    f.view.SetHiddenLines(mode);
    Drag(f.view, CPoint(0, 0), CPoint(23, -11));
    f.Paint();
    return pixel::Of(f.view.GetPicture().GetImage());
}

QRgb Dimmed(QRgb pen) {
    const COLORREF c = DimColor(RGB(qRed(pen), qGreen(pen), qBlue(pen)), RGB(255, 255, 255));
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

class HiddenLinesPicture : public testing::TestWithParam<double> {};

TEST_P(HiddenLinesPicture, OffIsThePlainPicture) {
    const QImage plain = Picture(GetParam(), HiddenLineMode::showAll);
    EXPECT_TRUE(Picture(GetParam(), HiddenLineMode::showAll, true) == plain);
}

TEST_P(HiddenLinesPicture, HideLeavesOutPartsOfThePlainLines) {
    const QImage plain = Picture(GetParam(), HiddenLineMode::showAll);
    const QImage hide = Picture(GetParam(), HiddenLineMode::hide);
    ASSERT_EQ(hide.size(), plain.size());
    int plainPainted = 0;
    int hidePainted = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            plainPainted += plain.pixel(x, y) != kWhite ? 1 : 0;
            if (hide.pixel(x, y) == kWhite) {
                continue;
            }
            ++hidePainted;
            ASSERT_TRUE(PaintedNear(plain, x, y)) << x << ", " << y;
            ASSERT_EQ(kPens.count(hide.pixel(x, y)), 1u) << x << ", " << y;
        }
    }
    EXPECT_LT(hidePainted, plainPainted * 8 / 10);
    EXPECT_GT(hidePainted, plainPainted * 3 / 10);
}

TEST_P(HiddenLinesPicture, DimPaintsTheHiddenPartsInTheDimmedColour) {
    const QImage plain = Picture(GetParam(), HiddenLineMode::showAll);
    const QImage dim = Picture(GetParam(), HiddenLineMode::dim);
    int dimmed = 0;
    int painted = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb d = dim.pixel(x, y);
            if (d == kWhite) {
                continue;
            }
            ++painted;
            ASSERT_TRUE(PaintedNear(plain, x, y)) << x << ", " << y;
            bool known = kPens.count(d) != 0;
            for (const QRgb pen : kPens) {
                if (d == Dimmed(pen)) {
                    known = true;
                    ++dimmed;
                }
            }
            ASSERT_TRUE(known) << x << ", " << y << ": " << std::hex << d;
        }
    }
    EXPECT_GT(dimmed, painted / 5);
    EXPECT_LT(dimmed, painted * 7 / 10);
}

INSTANTIATE_TEST_SUITE_P(Ratio, HiddenLinesPicture, testing::Values(1.0, 2.0));

} // namespace
