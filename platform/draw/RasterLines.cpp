/*
 * Draws a polyline segment by segment, trying the pen's shape first where it applies and falling
 * back to the surface's own lines. Smooth pens hand the whole call to SmoothLines instead.
 */
#include "platform/draw/RasterLines.h"

#include "platform/draw/PenShape.h"

#include <algorithm>

RasterLines::RasterLines(const RasterSurface& surface, int width, Rgb32 color, bool smooth,
                         const PenShape* shape)
    : m_surface(surface), m_smoothLines(surface, width, color, shape), m_shape(shape),
      m_width(width), m_color(color), m_smooth(smooth) {}

void RasterLines::Polyline(const CPoint* points, DWORD count, std::int64_t ox, std::int64_t oy,
                           DWORD from, DWORD to) {
    if (m_smooth) {
        m_smoothLines.Polyline(points, count, ox, oy, from, to);
        return;
    }
    // count points have count - 1 segments: 5 points asked for 0 .. 5 stop at 4, and 0 or 1 points
    // draw nothing.
    to = std::min<DWORD>(to, count > 0 ? count - 1 : 0);
    const bool tabled = m_shape != nullptr && !m_shape->IsSmooth();
    for (DWORD n = from; n < to; ++n) {
        if (tabled) {
            n = m_shape->DrawRun(m_surface, points, n, to, ox, oy, m_color);
            // The run may have reached the end, where points[n + 1] could lie past the array.
            if (n >= to) {
                break;
            }
        }
        const std::int64_t x0 = ox + points[n].x;
        const std::int64_t y0 = oy + points[n].y;
        const std::int64_t x1 = ox + points[n + 1].x;
        const std::int64_t y1 = oy + points[n + 1].y;
        // When Draw returns false the segment is drawn as a plain line below.
        if (tabled && m_shape->Draw(m_surface, x0, y0, x1, y1, m_color)) {
            continue;
        }
        if (m_width <= 1) {
            m_surface.Line(x0, y0, x1, y1, m_color);
        } else {
            m_surface.WideLine(x0, y0, x1, y1, m_width, m_color);
        }
    }
}
