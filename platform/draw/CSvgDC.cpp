#include "platform/draw/CSvgDC.h"

#include "platform/draw/PictureFormat.h"
#include "platform/draw/SvgWriter.h"

#include <algorithm>
#include <string>

namespace {

using i64 = std::int64_t;
using Half = SvgWriter::Half;

// The dashes of a dashed pen, in units (pixels).
constexpr double kDash = 6;
constexpr double kGap = 4;

// Where a pen of width draws the line of pixel p, in half units: the pixel's
// centre, or for an even width its top-left corner.
Half Place(i64 p, int width) {
    return 2 * p + (width >= 2 && width % 2 == 0 ? 0 : 1);
}

std::uint32_t Rgb(Rgb32 color) {
    return static_cast<std::uint32_t>(color) & 0xFFFFFFu;
}

// The stroke of a pen of width: one unit with flat ends for a one-pixel pen,
// round ends for a wider one, round joins either way. A dashed pen's round
// ends take their share of both the dash and the gap, so that the line's
// ends stay where they are.
std::string LineStyle(Rgb32 color, int width, bool dashed) {
    const bool wide = width >= 2;
    const double w = wide ? width : 1;
    if (!dashed) {
        return SvgWriter::StrokeStyle(Rgb(color), w, wide, true);
    }
    const double cap = wide ? w : 0;
    return SvgWriter::StrokeStyle(Rgb(color), w, wide, true, std::max(kDash - cap, 0.01),
                                  kGap + cap);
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
    // The size, at 96 CSS pixels an inch, is the picture's in a document; the
    // view box, one unit a pixel, its coordinates.
    const bool shown = shownSize.cx > 0 && shownSize.cy > 0;
    const CSize inDocument = shown ? shownSize : size;
    m_writer = std::make_unique<SvgWriter>(m_file);
    m_writer->Begin(size.cx, size.cy, inDocument.cx, inDocument.cy, title);
    Begin(Kind::Vector, nullptr);
    return true;
}

void CSvgDC::End() {
    m_writer.reset();
    DeleteDC();
}

bool CSvgDC::Close(CString& reason) {
    if (m_writer == nullptr) {
        reason = L"no picture was begun";
        return false;
    }
    // A write that failed on the way makes Commit fail with its reason.
    (void)m_writer->Finish();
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

void CSvgDC::VectorFill(i64 left, i64 top, i64 right, i64 bottom, Rgb32 color) {
    if (m_writer == nullptr || left >= right || top >= bottom) {
        return;
    }
    m_writer->Style(SvgWriter::FillStyle(Rgb(color)));
    m_writer->Rect(2 * left, 2 * top, 2 * (right - left), 2 * (bottom - top));
}

void CSvgDC::VectorOutline(i64 left, i64 top, i64 right, i64 bottom, Rgb32 color, int width) {
    if (m_writer == nullptr) {
        return;
    }
    const i64 r = right - 1;
    const i64 b = bottom - 1;
    if (width <= 1) {
        if (r == left || b == top) {
            VectorFill(left, top, right, bottom, color);
            return;
        }
        // The pixel squares of the outline: a square-cornered stroke one unit
        // wide through their centres.
        m_writer->Style(SvgWriter::StrokeStyle(Rgb(color), 1, false, false));
        m_writer->Rect(Place(left, 1), Place(top, 1), 2 * (r - left), 2 * (b - top));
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
                         Rgb32 color, int width) {
    if (m_writer == nullptr || count <= 0) {
        return;
    }
    // A polyline of points joined by segments, each drawn as the raster would
    // draw it; a segment from a pixel to itself paints nothing there either.
    // The style is written with the first segment that draws.
    bool styled = false;
    for (int k = 0; k < count; ++k) {
        const CPoint* p = points;
        points += counts[k];
        bool open = false;
        for (DWORD n = 1; n < counts[k]; ++n) {
            if (p[n - 1] == p[n]) {
                continue;
            }
            if (!styled) {
                m_writer->Style(LineStyle(color, width, IsPenDashed()));
                styled = true;
            }
            if (!open) {
                m_writer->MoveTo(Place(i64{origin.x} + p[n - 1].x, width),
                                 Place(i64{origin.y} + p[n - 1].y, width));
                open = true;
            }
            m_writer->LineTo(Place(i64{origin.x} + p[n].x, width),
                             Place(i64{origin.y} + p[n].y, width));
        }
    }
}
