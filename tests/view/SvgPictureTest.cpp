// The picture of a view as SVG vector lines against the raster picture of the
// same camera, pixel by pixel.
//
// "Within half a pixel", as tested here, with pixel (x, y) the unit square at
// (x, y) and its centre at (x + 0.5, y + 0.5), and a stroke of width w the
// points within w / 2 of its segment (flat ends for one-pixel lines, round
// ones for wider lines; a rectangle's outline with square corners):
// 1. every pixel the raster paints has its centre within 0.5 of a stroke of
//    its own colour; in fact inside one, as the pixel rules of the raster
//    lines make it, and that is what is tested;
// 2. every pixel whose centre lies inside some stroke, the pixels an aliased
//    rasteriser of the SVG paints at the picture's size, is a pixel the
//    raster paints or one of its eight neighbours (their squares, grown by
//    half a pixel, overlap).

#include "platform/draw/CSvgDC.h"
#include "tests/support/SvgViewBox.h"
#include "tests/view/ViewTestSupport.h"
#include "view/HiddenLineMode.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

const char* const kScene = "320 240\n0.01 0.5\n"
                           "1 1 1 1 1 8 5 2\n"
                           "0.5 2 1 0.5 1.5 12 7 3\n"
                           "2 0.3 0.7 1 1 6 4 2\n";

struct Stroke {
    double x0, y0, x1, y1;
    QRgb color;
    double width;
    bool round;  // round ends; flat otherwise
    bool corner; // one side of a rectangle's outline: its square corners
    bool dashed = false;
};

struct Svg {
    QSize size;
    QRgb background = 0;
    std::vector<Stroke> strokes;
};

QRgb ColorOf(const QString& text) {
    return QColor(text).rgb() | 0xFF000000;
}

// What CSvgDC writes: groups that carry the style, rectangles and paths of
// absolute moves and lines inside them.
Svg Parse(const QString& path) {
    Svg svg;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    struct Style {
        QString fill = QStringLiteral("none");
        QString stroke = QStringLiteral("none");
        double width = 1;
        bool round = false;
        bool dashed = false;
    };
    std::vector<Style> styles{Style{}};
    static const QRegularExpression command(
        QStringLiteral("([ML])\\s*(-?[0-9.eE+-]+)\\s*,\\s*(-?[0-9.eE+-]+)"));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QStringLiteral("g")) {
            styles.pop_back();
        }
        if (!xml.isStartElement()) {
            continue;
        }
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QStringLiteral("svg")) {
            const QStringList box = a.value(QStringLiteral("viewBox")).toString().split(' ');
            svg.size = QSize(box[2].toInt(), box[3].toInt());
        } else if (xml.name() == QStringLiteral("g")) {
            Style style = styles.back();
            if (a.hasAttribute(QStringLiteral("fill"))) {
                style.fill = a.value(QStringLiteral("fill")).toString();
            }
            if (a.hasAttribute(QStringLiteral("stroke"))) {
                style.stroke = a.value(QStringLiteral("stroke")).toString();
            }
            if (a.hasAttribute(QStringLiteral("stroke-width"))) {
                style.width = a.value(QStringLiteral("stroke-width")).toDouble();
            }
            if (a.hasAttribute(QStringLiteral("stroke-dasharray"))) {
                style.dashed =
                    a.value(QStringLiteral("stroke-dasharray")) != QStringLiteral("none");
            }
            if (a.hasAttribute(QStringLiteral("stroke-linecap"))) {
                style.round = a.value(QStringLiteral("stroke-linecap")) == QStringLiteral("round");
            }
            styles.push_back(style);
        } else if (xml.name() == QStringLiteral("rect")) {
            const Style& style = styles.back();
            const double x = a.value(QStringLiteral("x")).toDouble();
            const double y = a.value(QStringLiteral("y")).toDouble();
            const double w = a.value(QStringLiteral("width")).toDouble();
            const double h = a.value(QStringLiteral("height")).toDouble();
            if (style.fill != QStringLiteral("none")) {
                EXPECT_EQ(QRectF(x, y, w, h), QRectF(0, 0, svg.size.width(), svg.size.height()))
                    << "the one fill is the background";
                svg.background = ColorOf(style.fill);
            }
            if (style.stroke != QStringLiteral("none")) {
                const QRgb c = ColorOf(style.stroke);
                const double sw = style.width;
                svg.strokes.push_back({x, y, x + w, y, c, sw, false, true});
                svg.strokes.push_back({x + w, y, x + w, y + h, c, sw, false, true});
                svg.strokes.push_back({x + w, y + h, x, y + h, c, sw, false, true});
                svg.strokes.push_back({x, y + h, x, y, c, sw, false, true});
            }
        } else if (xml.name() == QStringLiteral("path")) {
            const Style& style = styles.back();
            EXPECT_EQ(style.fill, QStringLiteral("none"));
            const QRgb c = ColorOf(style.stroke);
            double px = 0;
            double py = 0;
            auto it = command.globalMatch(a.value(QStringLiteral("d")).toString());
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                const double x = m.captured(2).toDouble();
                const double y = m.captured(3).toDouble();
                if (m.captured(1) == QStringLiteral("L")) {
                    svg.strokes.push_back(
                        {px, py, x, y, c, style.width, style.round, false, style.dashed});
                }
                px = x;
                py = y;
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return svg;
}

// The distance from (x, y) to the stroke's segment; for flat ends, infinite
// beyond them.
double Distance(const Stroke& s, double x, double y) {
    const double dx = s.x1 - s.x0;
    const double dy = s.y1 - s.y0;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - s.x0) * dx + (y - s.y0) * dy) / len2 : 0;
    if (s.corner) {
        // A side of a square-cornered outline reaches w / 2 past its ends.
        const double over = s.width / 2 / std::sqrt(len2);
        if (t < -over || t > 1 + over) {
            return INFINITY;
        }
        t = std::clamp(t, 0.0, 1.0);
        const double ex = std::abs(x - (s.x0 + t * dx));
        const double ey = std::abs(y - (s.y0 + t * dy));
        return std::max(ex, ey);
    }
    if (!s.round && (t < 0 || t > 1)) {
        return INFINITY;
    }
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (s.x0 + t * dx), y - (s.y0 + t * dy));
}

// Pixels inside no stroke of their colour, and stroke pixels with no
// painted pixel around them, each as "x,y".
struct Mismatch {
    std::vector<std::string> painted, stroked;
};

Mismatch Compare(const QImage& raster, const Svg& svg) {
    Mismatch out;
    const QRgb background = svg.background;
    const auto painted = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < raster.width() && y < raster.height() &&
               raster.pixel(x, y) != background;
    };
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            if (!painted(x, y)) {
                continue;
            }
            const bool near = std::any_of(svg.strokes.begin(), svg.strokes.end(), [&](auto& s) {
                return s.color == raster.pixel(x, y) &&
                       Distance(s, x + 0.5, y + 0.5) <= s.width / 2 + 1e-9;
            });
            if (!near) {
                out.painted.push_back(std::to_string(x) + "," + std::to_string(y));
            }
        }
    }
    for (const Stroke& s : svg.strokes) {
        const int r = static_cast<int>(std::ceil(s.width)) + 1;
        for (int y = static_cast<int>(std::min(s.y0, s.y1)) - r;
             y <= static_cast<int>(std::max(s.y0, s.y1)) + r; ++y) {
            for (int x = static_cast<int>(std::min(s.x0, s.x1)) - r;
                 x <= static_cast<int>(std::max(s.x0, s.x1)) + r; ++x) {
                if (Distance(s, x + 0.5, y + 0.5) > s.width / 2 - 1e-9) {
                    continue;
                }
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy) {
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        near = painted(x + dx, y + dy);
                    }
                }
                if (!near) {
                    out.stroked.push_back(std::to_string(x) + "," + std::to_string(y));
                }
            }
        }
    }
    return out;
}

// At a device pixel ratio, and the pen widths of the scene's pens of 1, 2
// and 3 at it.
struct SvgCase {
    double ratio;
    double widths[3];
};

void PrintTo(const SvgCase& c, std::ostream* os) {
    *os << "at " << c.ratio;
}

class SvgPicture : public testing::TestWithParam<SvgCase> {
protected:
    void SetUp() override {
        f.Load(kScene);
        ASSERT_EQ(f.doc.GetWireframeCount(), 7);
        f.view.SetScale(GetParam().ratio);
        f.Start();
    }

    // The raster picture a paint makes, and the SVG of the same state.
    void Draw(QImage& raster, Svg& svg) {
        f.Paint();
        raster = pixel::Of(f.view.GetPicture().GetImage());
        const std::string path = TestFilePath(".svg");
        CSvgDC dc;
        CString reason;
        ASSERT_TRUE(dc.Create(CString::FromUtf8(path), f.view.GetPictureSize(), L"t", reason))
            << reason.ToUtf8();
        f.view.DrawPictureInto(dc);
        ASSERT_TRUE(dc.Close(reason)) << reason.ToUtf8();
        svg = Parse(QString::fromStdString(path));
        std::string error;
        EXPECT_EQ(SvgViewBox(path, error), QRect(QPoint(0, 0), svg.size)) << error;
    }

    ViewFixture f;
};

TEST_P(SvgPicture, CoversThePixelsOfTheRasterPictureWithinHalfAPixel) {
    // Drawn as loaded, turned, and near enough for the box to be cut at the
    // viewport's edges and at the near plane.
    const struct {
        const char* name;
        int dx, dy, notches;
    } states[] = {{"as loaded", 0, 0, 0}, {"turned", 37, -21, 0}, {"near and cut", 55, 30, 6}};
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        Drag(f.view, CPoint(100, 100), CPoint(100 + state.dx, 100 + state.dy));
        f.view.OnMouseWheel(0, static_cast<short>(state.notches * WHEEL_DELTA), CPoint());
        QImage raster;
        Svg svg;
        Draw(raster, svg);
        EXPECT_EQ(svg.size, raster.size());
        EXPECT_EQ(svg.background, raster.pixel(0, 0));
        std::vector<double> widths;
        for (const Stroke& s : svg.strokes) {
            widths.push_back(s.width);
        }
        for (double w : GetParam().widths) {
            EXPECT_NE(std::find(widths.begin(), widths.end(), w), widths.end()) << w;
        }
        const Mismatch m = Compare(raster, svg);
        EXPECT_TRUE(m.painted.empty()) << m.painted.size() << " painted pixels away from the SVG, "
                                       << "the first at " << m.painted.front();
        EXPECT_TRUE(m.stroked.empty()) << m.stroked.size() << " SVG pixels away from the raster, "
                                       << "the first at " << m.stroked.front();
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, SvgPicture,
                         testing::Values(SvgCase{1, {1, 2, 3}}, SvgCase{1.5, {2, 3, 5}}));

// With hidden lines the SVG is split as the raster picture is: the same
// visible and dimmed parts, within half a pixel (a dashed stroke is compared as
// the whole stroke its dashes lie on), every dimmed part a dashed stroke and
// nothing else dashed; Hide has no dimmed part. Show All after either writes
// the plain SVG byte for byte.
class HiddenSvg : public testing::TestWithParam<double> {};

TEST_P(HiddenSvg, IsSplitAsTheRasterPictureIs) {
    ViewFixture f;
    f.Load(kScene);
    f.view.SetScale(GetParam());
    f.Start();
    Drag(f.view, CPoint(100, 100), CPoint(137, 79));
    const auto write = [&](const std::string& name) {
        f.Paint();
        const std::string path = TestFilePath("-" + name + ".svg");
        CSvgDC dc;
        CString reason;
        EXPECT_TRUE(dc.Create(CString::FromUtf8(path), f.view.GetPictureSize(), L"t", reason));
        f.view.DrawPictureInto(dc);
        EXPECT_TRUE(dc.Close(reason)) << reason.ToUtf8();
        return path;
    };
    const auto bytes = [](const std::string& path) {
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray plain = bytes(write("plain"));
    for (const HiddenLineMode mode : {HiddenLineMode::dim, HiddenLineMode::hide}) {
        const bool dim = mode == HiddenLineMode::dim;
        SCOPED_TRACE(dim ? "dim" : "hide");
        f.view.SetHiddenLines(mode);
        const std::string path = write(dim ? "dim" : "hide");
        const QImage raster = pixel::Of(f.view.GetPicture().GetImage());
        const Svg svg = Parse(QString::fromStdString(path));
        const Mismatch m = Compare(raster, svg);
        EXPECT_TRUE(m.painted.empty())
            << m.painted.size() << " painted pixels away from the SVG, the first at "
            << (m.painted.empty() ? std::string() : m.painted.front());
        EXPECT_TRUE(m.stroked.empty()) << m.stroked.size() << " SVG pixels away from the raster";
        int dashed = 0;
        for (const Stroke& stroke : svg.strokes) {
            // The scene's pens at 25 % over white are all paler than any pen.
            const bool pale = qRed(stroke.color) >= 0xBF && qGreen(stroke.color) >= 0xBF &&
                              qBlue(stroke.color) >= 0xBF;
            EXPECT_EQ(stroke.dashed, pale);
            dashed += stroke.dashed ? 1 : 0;
        }
        EXPECT_EQ(dashed > 0, dim);
        EXPECT_LT(bytes(path).size(), dim ? plain.size() * 2 : plain.size());
    }
    f.view.SetHiddenLines(HiddenLineMode::showAll);
    EXPECT_EQ(bytes(write("again")), plain);
}

INSTANTIATE_TEST_SUITE_P(Ratios, HiddenSvg, testing::Values(1.0, 1.5));

} // namespace
