#include "platform/draw/RasterSurface.h"

#include "platform/draw/Capsule.h"
#include "platform/draw/LineWalk.h"
#include "platform/draw/PenShape.h"
#include "platform/draw/SmoothWeigher.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

using i64 = std::int64_t;

} // namespace

RasterSurface::RasterSurface(PixelBuffer& image)
    : m_bits(image.Bits()), m_stride(image.Stride()), m_width(image.Width()),
      m_height(image.Height()), m_top(0), m_bottom(m_height) {}

RasterSurface::RasterSurface(const RasterSurface& whole, i64 top, i64 bottom)
    : m_bits(whole.m_bits), m_stride(whole.m_stride), m_width(whole.m_width),
      m_height(whole.m_height),
      m_top(static_cast<int>(std::clamp<i64>(top, whole.m_top, whole.m_bottom))),
      m_bottom(static_cast<int>(std::clamp<i64>(bottom, m_top, whole.m_bottom))) {}

void RasterSurface::Span(i64 y, i64 x0, i64 x1, Rgb32 color) {
    // Columns x0 .. x1 inclusive, already clipped by the caller.
    std::fill(Row(y) + x0, Row(y) + x1 + 1, color);
}

void RasterSurface::FillSpan(i64 y, i64 first, i64 last, Rgb32 color) const {
    first = std::max<i64>(first, 0);
    last = std::min<i64>(last, m_width - 1);
    if (y >= m_top && y < m_bottom && first <= last) {
        std::fill(Row(y) + first, Row(y) + last + 1, color);
    }
}

void RasterSurface::FillRect(i64 left, i64 top, i64 right, i64 bottom, Rgb32 color) {
    left = std::max<i64>(left, 0);
    top = std::max<i64>(top, m_top);
    right = std::min<i64>(right, m_width);
    bottom = std::min<i64>(bottom, m_bottom);
    if (left >= right || top >= bottom) {
        return;
    }
    for (i64 y = top; y < bottom; ++y) {
        Span(y, left, right - 1, color);
    }
}

void RasterSurface::Line(i64 x0, i64 y0, i64 x1, i64 y1, Rgb32 color) {
    LineWalk(*this, color).Line(x0, y0, x1, y1);
}

void RasterSurface::SmoothLine(i64 x0, i64 y0, i64 x1, i64 y1, Rgb32 color) {
    LineWalk(*this, color).SmoothLine(x0, y0, x1, y1);
}

void RasterSurface::WideLine(i64 x0, i64 y0, i64 x1, i64 y1, int width, Rgb32 color) {
    if (x0 == x1 && y0 == y1) {
        return;
    }
    const double r = width * 0.5;
    const double offset = PenOffset(width);
    double ax = static_cast<double>(x0) + offset;
    double ay = static_cast<double>(y0) + offset;
    double bx = static_cast<double>(x1) + offset;
    double by = static_cast<double>(y1) + offset;
    // Cut the segment to the image grown by more than the radius: a pixel
    // inside the image is never nearer to the part cut away than to the rest.
    if (!Capsule::Cut(ax, ay, bx, by, m_width, m_height, r + 2.0)) {
        return;
    }
    Capsule(ax, ay, bx, by, r).Rows(*this, [&](i64 y, i64 first, i64 last) {
        Span(y, first, last, color);
    });
}

void RasterSurface::SmoothWideLine(const Segment& line, int width, Rgb32 color,
                                   const Segment* before, const Segment* after,
                                   const PenShape* shape) {
    const auto empty = [](const Segment& s) { return s.x0 == s.x1 && s.y0 == s.y1; };
    if (empty(line)) {
        return;
    }
    std::optional<ReachedSegment> previous;
    std::optional<ReachedSegment> next;
    if (before != nullptr && !empty(*before)) {
        previous = Reached(*before, width);
    }
    if (after != nullptr && !empty(*after)) {
        next = Reached(*after, width);
    }
    SmoothWideLine(Reached(line, width), width, color, previous ? &*previous : nullptr,
                   next ? &*next : nullptr, shape);
}

RasterSurface::ReachedSegment RasterSurface::Reached(const Segment& s, int width) {
    const double offset = PenOffset(width);
    const auto at = [offset](std::int64_t v) { return static_cast<double>(v) + offset; };
    return {s, SegmentReach(at(s.x0), at(s.y0), at(s.x1), at(s.y1))};
}

void RasterSurface::SmoothWideLine(const ReachedSegment& reached, int width, Rgb32 color,
                                   const ReachedSegment* before, const ReachedSegment* after,
                                   const PenShape* shape) {
    const Segment& line = reached.segment;
    if (line.x0 == line.x1 && line.y0 == line.y1) {
        return;
    }
    const double offset = PenOffset(width);
    const auto at = [offset](std::int64_t v) { return static_cast<double>(v) + offset; };
    double ax = at(line.x0);
    double ay = at(line.y0);
    double bx = at(line.x1);
    double by = at(line.y1);
    // Cut only far outside the image, where no pixel is near the part cut
    // away: a line near the image keeps its ends as given, and with them
    // its shades to the last bit, wherever the image's edges lie.
    const double reach = width * 0.5 + 0.5;
    if (!Capsule::Cut(ax, ay, bx, by, m_width, m_height, reach + 4096.0)) {
        return;
    }
    if (ax == bx && ay == by) {
        return;
    }
    // Uncut, the reach of the ends as cut is the one given.
    const bool uncut =
        ax == at(line.x0) && ay == at(line.y0) && bx == at(line.x1) && by == at(line.y1);
    const SmoothWeigher weigh(line, uncut ? reached.reach : SegmentReach(ax, ay, bx, by), uncut,
                              before, after, width, color, *this);
    // The table's pixels are those Capsule gives a line inside the image.
    if (shape == nullptr || shape->Width() != width || !shape->IsSmooth() ||
        !shape->Visit(*this, line.x0, line.y0, line.x1, line.y1, weigh)) {
        Capsule(ax, ay, bx, by, reach).Rows(*this, weigh);
    }
}

void RasterSurface::Blit(i64 x, i64 y, i64 w, i64 h, const PixelBuffer& source, i64 sx, i64 sy) {
    if (w <= 0 || h <= 0 || source.IsNull()) {
        return;
    }
    // Clip to the source, then to this image, moving both corners together.
    i64 left = std::max<i64>({0, -sx + x, x});
    i64 top = std::max<i64>({i64{m_top}, -sy + y, y});
    i64 right = std::min<i64>({x + w, source.Width() - sx + x, m_width});
    i64 bottom = std::min<i64>({y + h, source.Height() - sy + y, i64{m_bottom}});
    if (left >= right || top >= bottom) {
        return;
    }
    const i64 dxs = sx - x;
    const i64 dys = sy - y;
    const std::size_t bytes = static_cast<std::size_t>(right - left) * sizeof(Rgb32);
    const unsigned char* srcBits = source.Bits();
    const std::ptrdiff_t srcStride = source.Stride();
    const bool same = srcBits == m_bits;
    auto copyRow = [&](i64 row) {
        const auto* from = reinterpret_cast<const Rgb32*>(
                               srcBits + static_cast<std::ptrdiff_t>(row + dys) * srcStride) +
                           (left + dxs);
        std::memmove(Row(row) + left, from, bytes);
    };
    if (same && dys < 0) {
        // Copying downwards within one image: last row first.
        for (i64 row = bottom - 1; row >= top; --row) {
            copyRow(row);
        }
    } else {
        for (i64 row = top; row < bottom; ++row) {
            copyRow(row);
        }
    }
}
