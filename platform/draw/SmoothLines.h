#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CPoint.h"
#include "platform/draw/RasterSurface.h"
#include "platform/draw/SegmentReach.h"
#include "platform/draw/SmoothPenTable.h"

#include "platform/draw/Rgb32.h"

#include <cstdint>
#include <optional>

class PenShape;

// Antialiased polylines with one pen on a picture (PixelBuffer), as the drawing
// contexts draw them when their lines are smooth. The lines are those the
// crisp pens draw between the same pixels, shaded at their edges:
// - one-pixel pens (width 0 or 1) go through RasterSurface::SmoothLine, the
//   crisp line's own pixels and a shade of their neighbours, each line's end
//   pixel left out as a crisp line leaves it: a polyline's joints are
//   blended once, and its last pixel is not painted;
// - wider pens go through RasterSurface::SmoothWideLine, each segment with
//   the ones before and after it in the polyline, so that the pixels of a
//   joint are blended once too; the end pixels are painted, as the crisp
//   wide pens paint them. With a smooth PenShape the short ones come from
//   its SmoothPenTable, which gives them the same pixels.
// Coordinates are device pixels in 64 bits, as RasterSurface takes them.
class SmoothLines {
public:
    SmoothLines(PixelBuffer& image, int width, Rgb32 color);
    // Into the rows of surface only (a band of a larger picture); shape, when
    // given, the smooth PenShape of width (RasterSurface::SmoothWideLine).
    SmoothLines(const RasterSurface& surface, int width, Rgb32 color,
                const PenShape* shape = nullptr);

    // The polyline of count points, each moved by (ox, oy).
    void Polyline(const CPoint* points, DWORD count, std::int64_t ox, std::int64_t oy);
    // Only its segments from .. to - 1 (segment n joins points n and n + 1),
    // each as it is drawn in the whole polyline: the others are still the
    // neighbours of wide pens. The parts of a polyline give it whole.
    void Polyline(const CPoint* points, DWORD count, std::int64_t ox, std::int64_t oy, DWORD from,
                  DWORD to);

private:
    using Segment = RasterSurface::Segment;
    // A segment of a wide polyline with its reach once worked out.
    struct Held {
        Segment segment;
        std::optional<RasterSurface::ReachedSegment> reached;
    };

    // Polyline's segments from .. to - 1 (of segments) for wide pens.
    void WidePolyline(const CPoint* points, DWORD segments, std::int64_t ox, std::int64_t oy,
                      DWORD from, DWORD to);
    // The reach of h, worked out the first time it is asked for.
    const RasterSurface::ReachedSegment& ReachOf(Held& h) const;
    // Draws line over the shape's table; false, and nothing drawn, for one
    // it does not hold.
    bool FromTable(Held& line, Held* before, Held* after) const;
    // Weighs the pixels the table left to line's distances and its neighbours'
    // (each null where the pixel is not even with it).
    void Ties(const SmoothPenTable::Tie* ties, int count, const SegmentReach& line,
              const SegmentReach* before, const SegmentReach* after) const;
    // Whether the smooth wide line s may have pixels in the surface's rows.
    bool Touches(const RasterSurface::Segment& s) const;

    RasterSurface m_surface;
    int m_width;
    Rgb32 m_color;
    const PenShape* m_shape = nullptr;
};
