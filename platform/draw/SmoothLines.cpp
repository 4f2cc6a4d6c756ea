#include "platform/draw/SmoothLines.h"

#include <optional>

SmoothLines::SmoothLines(QImage& image, int width, QRgb color)
    : m_surface(image), m_width(width), m_color(color) {}

void SmoothLines::Polyline(const CPoint* points, DWORD count, std::int64_t ox, std::int64_t oy) {
    if (m_width <= 1) {
        for (DWORD n = 1; n < count; ++n) {
            m_surface.SmoothLine(ox + points[n - 1].x, oy + points[n - 1].y, ox + points[n].x,
                                 oy + points[n].y, m_color);
        }
        return;
    }
    // Each segment is drawn once the one after it is known; lines from a
    // point to itself paint nothing and are no neighbours.
    using Segment = RasterSurface::Segment;
    std::optional<Segment> before;
    std::optional<Segment> current;
    for (DWORD n = 1; n < count; ++n) {
        const Segment next{ox + points[n - 1].x, oy + points[n - 1].y, ox + points[n].x,
                           oy + points[n].y};
        if (next.x0 == next.x1 && next.y0 == next.y1) {
            continue;
        }
        if (current) {
            m_surface.SmoothWideLine(*current, m_width, m_color, before ? &*before : nullptr,
                                     &next);
        }
        before = current;
        current = next;
    }
    if (current) {
        m_surface.SmoothWideLine(*current, m_width, m_color, before ? &*before : nullptr, nullptr);
    }
}
