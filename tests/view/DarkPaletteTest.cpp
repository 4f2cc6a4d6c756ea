// A dark window colour, as a dark desktop theme gives: the black pens and the
// frame take the window's text colour and the navy box a lighter blue, pixel
// for pixel where the light picture has them; every other pixel is the light
// picture's. A light window colour changes nothing.

#include "tests/scene/SceneTestSupport.h"
#include "tests/view/ViewTestSupport.h"
#include "view/PenPalette.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// The application palette while it lives.
class PaletteScope {
public:
    explicit PaletteScope(const QPalette& palette) : m_saved(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    PaletteScope(const PaletteScope&) = delete;
    PaletteScope& operator=(const PaletteScope&) = delete;
    ~PaletteScope() { QApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

QPalette WithColors(QColor base, QColor text) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    return palette;
}

QImage Picture(double ratio) {
    ViewFixture f;
    f.Load(kThreeSpheres);
    f.view.SetScale(ratio);
    f.Start();
    Drag(f.view, CPoint(0, 0), CPoint(17, -9));
    f.Paint();
    return pixel::Of(f.view.GetPicture().GetImage());
}

TEST(DarkPalette, DrawsBlackInTheTextColourAndTheBoxLighterOnADarkWindow) {
    const QRgb kBase = qRgb(30, 32, 36);
    const QRgb kText = qRgb(230, 231, 232);
    const QRgb kBox =
        qRgb(GetRValue(PenPalette::kDarkBoxColor), GetGValue(PenPalette::kDarkBoxColor),
             GetBValue(PenPalette::kDarkBoxColor));
    for (double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage light = Picture(ratio);
        QImage dark;
        {
            const PaletteScope scope(WithColors(QColor(kBase), QColor(kText)));
            dark = Picture(ratio);
        }
        ASSERT_EQ(dark.size(), light.size());
        int black = 0;
        int navy = 0;
        for (int y = 0; y < light.height(); ++y) {
            for (int x = 0; x < light.width(); ++x) {
                const QRgb l = light.pixel(x, y);
                const QRgb expected = l == qRgb(255, 255, 255) ? kBase
                                      : l == qRgb(0, 0, 0)     ? kText
                                      : l == qRgb(0, 0, 128)   ? kBox
                                                               : l;
                black += l == qRgb(0, 0, 0) ? 1 : 0;
                navy += l == qRgb(0, 0, 128) ? 1 : 0;
                ASSERT_EQ(dark.pixel(x, y), expected) << x << ", " << y;
            }
        }
        EXPECT_GT(black, 1000) << "the superquadrics and the frame";
        EXPECT_GT(navy, 100) << "the box";
    }
    // A light window of another colour keeps the scene's pens.
    const PaletteScope scope(WithColors(QColor(250, 245, 230), QColor(60, 0, 0)));
    const QImage cream = Picture(1);
    const QImage light = [] {
        const PaletteScope white(WithColors(Qt::white, Qt::black));
        return Picture(1);
    }();
    for (int y = 0; y < cream.height(); ++y) {
        for (int x = 0; x < cream.width(); ++x) {
            if (light.pixel(x, y) != qRgb(255, 255, 255)) {
                ASSERT_EQ(cream.pixel(x, y), light.pixel(x, y)) << x << ", " << y;
            }
        }
    }
}

} // namespace
