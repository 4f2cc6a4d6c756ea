#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CPoint.h"
#include "platform/draw/RasterSurface.h"
#include "platform/draw/SmoothLines.h"

#include "platform/draw/Rgb32.h"

#include <cstdint>

class PenShape;

// Polylines of one pen as a raster drawing context draws them (CDC::PolyPolyline):
// one-pixel pens (width 0 or 1) through RasterSurface::Line, wider ones through
// WideLine, every segment on its own; smooth lines through SmoothLines, a
// polyline at a time. Only the rows of the surface are written, so that the
// bands of one picture can be drawn on several threads at once.
class RasterLines {
public:
    // shape, when given, is the pen's shape for short lines of width (see
    // PenShape; of width 0 or 1 for one-pixel pens), smooth for smooth lines;
    // it must outlive this and is only read.
    RasterLines(const RasterSurface& surface, int width, Rgb32 color, bool smooth,
                const PenShape* shape = nullptr);

    // Segments from .. to - 1 of the polyline of count points (segment n joins
    // points n and n + 1), each point moved by (ox, oy), as they are drawn in
    // the whole polyline.
    void Polyline(const CPoint* points, DWORD count, std::int64_t ox, std::int64_t oy, DWORD from,
                  DWORD to);
    void Polyline(const CPoint* points, DWORD count, std::int64_t ox, std::int64_t oy) {
        Polyline(points, count, ox, oy, 0, count);
    }

private:
    RasterSurface m_surface;
    SmoothLines m_smoothLines;
    const PenShape* m_shape;
    int m_width;
    Rgb32 m_color;
    bool m_smooth;
};
