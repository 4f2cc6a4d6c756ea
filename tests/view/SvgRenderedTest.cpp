// The SVG picture of a view as another program draws it: librsvg's
// rsvg-convert (Debian's librsvg2-bin), a reader the desktop's image viewers
// and thumbnailers use, renders the file at the picture's size, and what it
// paints is held against the raster picture of the same camera. Its lines are
// smoothed: a pixel whose centre lies inside a stroke is touched by it, and a
// pixel it paints more than half lies within a pixel of one the raster paints.

#include "platform/draw/CSvgDC.h"
#include "tests/view/ViewTestSupport.h"
#include "view/HiddenLineMode.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

const char* const kScene = "320 240\n0.01 0.5\n"
                           "1 1 1 1 1 8 5 2\n"
                           "0.5 2 1 0.5 1.5 12 7 3\n"
                           "2 0.3 0.7 1 1 6 4 2\n";

// The file drawn by rsvg-convert at size, over magenta, which shows where the
// picture's own background does not cover it; a null image when it cannot be.
QImage Rendered(const std::string& svg, QSize size, std::string& error) {
    const std::string png = svg + ".png";
    const std::string command = "rsvg-convert -b '#ff00ff' -w " + std::to_string(size.width()) +
                                " -h " + std::to_string(size.height()) + " -o '" + png + "' '" +
                                svg + "' 2>'" + png + ".err'";
    if (std::system(command.c_str()) != 0) {
        error = "rsvg-convert failed (scripts/install-deps installs librsvg2-bin): " +
                ReadFile(png + ".err");
        return QImage();
    }
    return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
}

// How far a pixel is from the background, 0 to 255 at most on any channel.
int Difference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Raster pixels rsvg leaves untouched, and pixels rsvg paints more than half
// with no raster pixel around them, each as "x,y".
struct Mismatch {
    std::vector<std::string> untouched, astray;
};

Mismatch Compare(const QImage& raster, const QImage& drawn) {
    Mismatch out;
    const QRgb background = raster.pixel(0, 0);
    const auto painted = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < raster.width() && y < raster.height() &&
               raster.pixel(x, y) != background;
    };
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            const int d = Difference(drawn.pixel(x, y), background);
            const std::string at = std::to_string(x) + "," + std::to_string(y);
            if (painted(x, y) && d == 0) {
                out.untouched.push_back(at);
            }
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    near = painted(x + dx, y + dy);
                }
            }
            // Half of the way from the background to the palest pen.
            if (!near && 2 * d > Difference(qRgb(0xBF, 0xBF, 0xBF), qRgb(0xFF, 0xFF, 0xFF))) {
                out.astray.push_back(at);
            }
        }
    }
    return out;
}

struct RenderedCase {
    double ratio;
    HiddenLineMode hidden;
};

void PrintTo(const RenderedCase& c, std::ostream* os) {
    *os << "at " << c.ratio << (c.hidden == HiddenLineMode::hide ? ", hidden lines left out" : "");
}

class SvgRendered : public testing::TestWithParam<RenderedCase> {};

TEST_P(SvgRendered, PaintsThePixelsOfTheRasterPictureWithinAPixel) {
    ViewFixture f;
    f.Load(kScene);
    f.view.SetScale(GetParam().ratio);
    f.Start();
    f.view.SetHiddenLines(GetParam().hidden);
    Drag(f.view, CPoint(100, 100), CPoint(137, 79));
    f.Paint();
    const QImage raster = pixel::Of(f.view.GetPicture().GetImage());
    const std::string path = TestFilePath(".svg");
    CSvgDC dc;
    CString reason;
    ASSERT_TRUE(dc.Create(CString::FromUtf8(path), f.view.GetPictureSize(), L"t", reason))
        << reason.ToUtf8();
    f.view.DrawPictureInto(dc);
    ASSERT_TRUE(dc.Close(reason)) << reason.ToUtf8();
    std::string error;
    const QImage drawn = Rendered(path, raster.size(), error);
    ASSERT_EQ(drawn.size(), raster.size()) << error;
    const Mismatch m = Compare(raster, drawn);
    EXPECT_TRUE(m.untouched.empty()) << m.untouched.size() << " raster pixels left untouched, "
                                     << "the first at " << m.untouched.front();
    EXPECT_TRUE(m.astray.empty()) << m.astray.size() << " pixels painted away from the raster, "
                                  << "the first at " << m.astray.front();
}

INSTANTIATE_TEST_SUITE_P(Ratios, SvgRendered,
                         testing::Values(RenderedCase{1, HiddenLineMode::showAll},
                                         RenderedCase{1.5, HiddenLineMode::showAll},
                                         RenderedCase{2, HiddenLineMode::hide}));

} // namespace
