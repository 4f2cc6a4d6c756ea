#include "platform/draw/SmoothLines.h"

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
    // Each segment is drawn once the one after it is known, and its reach
    // worked out once; lines from a point to itself paint nothing and are no
    // neighbours.
    using Segment = RasterSurface::Segment;
    using Reached = RasterSurface::ReachedSegment;
    const auto segment = [&](DWORD n) {
        return Segment{ox + points[n].x, oy + points[n].y, ox + points[n + 1].x,
                       oy + points[n + 1].y};
    };
    const auto empty = [](const Segment& s) { return s.x0 == s.x1 && s.y0 == s.y1; };
    std::optional<Reached> before;
    for (DWORD n = from; n-- > 0;) {
        if (!empty(segment(n))) {
            before = RasterSurface::Reached(segment(n), m_width);
            break;
        }
    }
    std::optional<Reached> current;
    for (DWORD n = from; n < segments; ++n) {
        const Segment s = segment(n);
        if (empty(s)) {
            continue;
        }
        const Reached next = RasterSurface::Reached(s, m_width);
        if (current) {
            m_surface.SmoothWideLine(*current, m_width, m_color, before ? &*before : nullptr, &next,
                                     m_shape);
            before = current;
            current.reset();
        }
        if (n >= to) {
            break; // the neighbour after the last segment drawn
        }
        current = next;
    }
    if (current) {
        m_surface.SmoothWideLine(*current, m_width, m_color, before ? &*before : nullptr, nullptr,
                                 m_shape);
    }
}
