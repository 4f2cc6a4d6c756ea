#include "platform/draw/SmoothLines.h"

#include "platform/draw/PenShape.h"
#include "platform/draw/PixelMix.h"

#include <algorithm>
#include <optional>

SmoothLines::SmoothLines(PixelBuffer& image, int width, Rgb32 color)
    : m_surface(image), m_width(width), m_color(color) {}

SmoothLines::SmoothLines(const RasterSurface& surface, int width, Rgb32 color,
                         const PenShape* shape)
    : m_surface(surface), m_width(width), m_color(color), m_shape(shape) {}

void SmoothLines::Polyline(const CPoint* points, DWORD count, std::int64_t ox, std::int64_t oy) {
    Polyline(points, count, ox, oy, 0, count);
}

void SmoothLines::Polyline(const CPoint* points, DWORD count, std::int64_t ox, std::int64_t oy,
                           DWORD from, DWORD to) {
    const DWORD segments = count > 0 ? count - 1 : 0;
    to = std::min(to, segments);
    if (from >= to) {
        return;
    }
    if (m_width <= 1) {
        for (DWORD n = from; n < to; ++n) {
            m_surface.SmoothLine(ox + points[n].x, oy + points[n].y, ox + points[n + 1].x,
                                 oy + points[n + 1].y, m_color);
        }
        return;
    }
    WidePolyline(points, segments, ox, oy, from, to);
}

void SmoothLines::WidePolyline(const CPoint* points, DWORD segments, std::int64_t ox,
                               std::int64_t oy, DWORD from, DWORD to) {
    // Each segment is drawn once the one after it is known, and its reach
    // worked out once, when it or a neighbour is drawn; lines from a point to
    // itself paint nothing and are no neighbours.
    const auto segment = [&](DWORD n) {
        return Segment{ox + points[n].x, oy + points[n].y, ox + points[n + 1].x,
                       oy + points[n + 1].y};
    };
    const auto empty = [](const Segment& s) { return s.x0 == s.x1 && s.y0 == s.y1; };
    const bool tabled = m_shape != nullptr && m_shape->Width() == m_width && m_shape->IsSmooth();
    const auto draw = [&](Held& line, Held* b, Held* a) {
        if (Touches(line.segment) && (!tabled || !FromTable(line, b, a))) {
            m_surface.SmoothWideLine(ReachOf(line), m_width, m_color, b ? &ReachOf(*b) : nullptr,
                                     a ? &ReachOf(*a) : nullptr, m_shape);
        }
    };
    // The segment before the one drawn, the one drawn and the one after, in
    // three places that are not moved: the one before is not needed then.
    Held ring[3];
    Held* before = nullptr;
    Held* current = nullptr;
    for (DWORD n = from; n-- > 0;) {
        if (const Segment s = segment(n); !empty(s)) {
            before = &ring[0];
            before->segment = s;
            break;
        }
    }
    for (DWORD n = from; n < segments; ++n) {
        const Segment s = segment(n);
        if (empty(s)) {
            continue;
        }
        Held* next = &ring[0];
        while (next == before || next == current) {
            ++next;
        }
        next->segment = s;
        next->reached.reset();
        if (current != nullptr) {
            draw(*current, before, next);
            before = current;
            current = nullptr;
        }
        if (n >= to) {
            break; // the neighbour after the last segment drawn
        }
        current = next;
    }
    if (current != nullptr) {
        draw(*current, before, nullptr);
    }
}

const RasterSurface::ReachedSegment& SmoothLines::ReachOf(Held& h) const {
    if (!h.reached) {
        h.reached = RasterSurface::Reached(h.segment, m_width);
    }
    return *h.reached;
}

bool SmoothLines::FromTable(Held& line, Held* before, Held* after) const {
    SmoothPenTable::Tie ties[SmoothPenTable::kMaxTies];
    const int tied =
        m_shape->Table().Weigh(m_surface, line.segment, before ? &before->segment : nullptr,
                               after ? &after->segment : nullptr, m_color, ties);
    if (tied > 0) {
        Ties(ties, tied, ReachOf(line).reach, before ? &ReachOf(*before).reach : nullptr,
             after ? &ReachOf(*after).reach : nullptr);
    }
    return tied >= 0;
}

void SmoothLines::Ties(const SmoothPenTable::Tie* ties, int count, const SegmentReach& line,
                       const SegmentReach* before, const SegmentReach* after) const {
    // As SmoothWeigher decides them, the line inside the image uncut.
    for (int n = 0; n < count; ++n) {
        const SmoothPenTable::Tie& tie = ties[n];
        const double px = static_cast<double>(tie.x);
        const double py = static_cast<double>(tie.y);
        const double d2 = line.Distance2(px, py);
        if ((tie.before && before->Distance2(px, py) < d2) ||
            (tie.after && after->Distance2(px, py) <= d2)) {
            continue;
        }
        Rgb32* const row = m_surface.Row(tie.y);
        row[tie.x] = Mix(row[tie.x], m_color, tie.weight);
    }
}

bool SmoothLines::Touches(const RasterSurface::Segment& s) const {
    // Beyond the rows of its ends a wide line reaches width / 2 + 1/2 and
    // the half pixel of even pens; less than this margin.
    const std::int64_t margin = m_width / 2 + 2;
    return std::max(s.y0, s.y1) + margin >= m_surface.Top() &&
           std::min(s.y0, s.y1) - margin < m_surface.Bottom();
}
