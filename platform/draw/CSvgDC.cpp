#include "platform/draw/CSvgDC.h"

#include "platform/draw/AtomicFileDevice.h"
#include "platform/draw/PictureFormat.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QSvgGenerator>

#include <algorithm>
#include <string>

namespace {

using i64 = std::int64_t;

// The dashes of a dashed pen, in units (pixels).
constexpr double kDash = 6;
constexpr double kGap = 4;

// Where a pen of width draws the line of pixel p: the pixel's centre, or for
// an even width its top-left corner.
double Place(i64 p, int width) {
    return static_cast<double>(p) + (width >= 2 && width % 2 == 0 ? 0.0 : 0.5);
}

QPen PenOf(QRgb color, int width) {
    QPen pen(QColor::fromRgb(color));
    pen.setWidthF(width >= 2 ? width : 1);
    pen.setCapStyle(width >= 2 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The title as XML character data. Qt's generator writes the title as it is
// given, so a scene named "Tom & Jerry.txt" would make a file no XML reader
// takes. Kept bytes of a name that is not UTF-8 show as "\xe8", as in every
// other place a name is shown; the control characters XML does not allow at
// all (not even as references) are shown the same way.
QString XmlText(const CString& text) {
    QString shown;
    for (const QChar c : QString::fromStdWString(text.ForDisplay().Str())) {
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') {
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else {
            shown += c;
        }
    }
    return shown.toHtmlEscaped();
}

} // namespace

CSvgDC::CSvgDC() = default;

CSvgDC::~CSvgDC() {
    Abort();
}

bool CSvgDC::IsSvgName(const CString& path) {
    const PictureFormat* format = PictureFormat::OfName(path);
    return format != nullptr && format->id == PictureFormat::Id::svg;
}

bool CSvgDC::Create(const CString& path, CSize size, const CString& title, CString& reason,
                    CSize shownSize) {
    Abort();
    if (!m_file.Open(path, reason)) {
        return false;
    }
    m_device = std::make_unique<AtomicFileDevice>(m_file);
    m_generator = std::make_unique<QSvgGenerator>();
    m_generator->setOutputDevice(m_device.get());
    // The size, at 96 CSS pixels an inch, is the picture's in a document; the
    // view box, one unit a pixel, its coordinates.
    const bool shown = shownSize.cx > 0 && shownSize.cy > 0;
    m_generator->setSize(shown ? QSize(shownSize.cx, shownSize.cy) : QSize(size.cx, size.cy));
    m_generator->setViewBox(QRect(0, 0, size.cx, size.cy));
    m_generator->setResolution(96);
    m_generator->setTitle(XmlText(title));
    m_generator->setDescription(QString());
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_generator.get())) {
        reason = L"the SVG picture cannot be begun";
        Abort();
        return false;
    }
    m_painter->setBrush(Qt::NoBrush);
    // The generator writes the font into every group although nothing is
    // text: one of its own keeps the file the same with a GUI application's
    // default font and without one.
    QFont font(QStringLiteral("sans-serif"));
    font.setPointSize(9);
    m_painter->setFont(font);
    Begin(Kind::Vector, nullptr);
    return true;
}

void CSvgDC::End() {
    if (m_painter != nullptr && m_painter->isActive()) {
        m_painter->end();
    }
    m_painter.reset();
    m_generator.reset();
    m_device.reset();
    DeleteDC();
}

bool CSvgDC::Close(CString& reason) {
    if (m_painter == nullptr) {
        reason = L"no picture was begun";
        return false;
    }
    // The generator writes the whole text when its painter ends; a write that
    // failed on the way makes Commit fail with its reason.
    End();
    if (!m_file.Commit()) {
        reason = m_file.GetError();
        return false;
    }
    return true;
}

void CSvgDC::Abort() {
    End();
    m_file.Abort();
}

void CSvgDC::VectorFill(i64 left, i64 top, i64 right, i64 bottom, QRgb color) {
    if (m_painter == nullptr || left >= right || top >= bottom) {
        return;
    }
    m_painter->fillRect(QRectF(static_cast<double>(left), static_cast<double>(top),
                               static_cast<double>(right - left),
                               static_cast<double>(bottom - top)),
                        QColor::fromRgb(color));
}

void CSvgDC::VectorOutline(i64 left, i64 top, i64 right, i64 bottom, QRgb color, int width) {
    if (m_painter == nullptr) {
        return;
    }
    const i64 r = right - 1;
    const i64 b = bottom - 1;
    if (width <= 1) {
        // The pixel squares of the outline: a square-cornered stroke one unit
        // wide through their centres.
        QPen pen = PenOf(color, 1);
        pen.setJoinStyle(Qt::MiterJoin);
        m_painter->setPen(pen);
        m_painter->setBrush(Qt::NoBrush);
        if (r == left || b == top) {
            VectorFill(left, top, right, bottom, color);
            return;
        }
        m_painter->drawRect(QRectF(Place(left, 1), Place(top, 1), static_cast<double>(r - left),
                                   static_cast<double>(b - top)));
        return;
    }
    const CPoint corners[5] = {CPoint(static_cast<LONG>(left), static_cast<LONG>(top)),
                               CPoint(static_cast<LONG>(r), static_cast<LONG>(top)),
                               CPoint(static_cast<LONG>(r), static_cast<LONG>(b)),
                               CPoint(static_cast<LONG>(left), static_cast<LONG>(b)),
                               CPoint(static_cast<LONG>(left), static_cast<LONG>(top))};
    const DWORD five = 5;
    VectorLines(corners, &five, 1, CPoint(), color, width);
}

void CSvgDC::VectorLines(const CPoint* points, const DWORD* counts, int count, CPoint origin,
                         QRgb color, int width) {
    if (m_painter == nullptr || count <= 0) {
        return;
    }
    // A polyline of points joined by segments, each drawn as the raster would
    // draw it; a segment from a pixel to itself paints nothing there either.
    QPainterPath path;
    for (int k = 0; k < count; ++k) {
        const CPoint* p = points;
        points += counts[k];
        bool open = false;
        for (DWORD n = 1; n < counts[k]; ++n) {
            if (p[n - 1] == p[n]) {
                continue;
            }
            if (!open) {
                path.moveTo(Place(i64{origin.x} + p[n - 1].x, width),
                            Place(i64{origin.y} + p[n - 1].y, width));
                open = true;
            }
            path.lineTo(Place(i64{origin.x} + p[n].x, width), Place(i64{origin.y} + p[n].y, width));
        }
    }
    if (path.isEmpty()) {
        return;
    }
    QPen pen = PenOf(color, width);
    if (IsPenDashed()) {
        // kDash units drawn, kGap left, whatever the width (Qt measures a
        // pattern in widths): the round ends of a wide pen's dashes take
        // their share of both, so that the line's ends stay where they are.
        const double w = pen.widthF();
        const double cap = width >= 2 ? w : 0;
        pen.setDashPattern({std::max(kDash - cap, 0.01) / w, (kGap + cap) / w});
    }
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawPath(path);
}
