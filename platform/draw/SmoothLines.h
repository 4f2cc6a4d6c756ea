#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CPoint.h"

#include <QRgb>

#include <cstdint>
#include <memory>

class QImage;
class QPainter;

// Antialiased polylines with one pen on a Format_RGB32 image, as the drawing
// contexts draw them when their lines are smooth. The lines are those the
// crisp pens draw between the same pixels, shaded at their edges:
// - one-pixel pens (width 0 or 1) go through RasterSurface::SmoothLine, the
//   crisp line's own pixels and a shade of their neighbours, each line's end
//   pixel left out as a crisp line leaves it: a polyline's joints are
//   blended once, and its last pixel is not painted;
// - wider pens are stroked by QPainter along the whole polyline, with round
//   ends and joins, on the centre line the crisp wide pen has (the pixels'
//   centres for odd widths, the corner above and left of them for even ones),
//   so that a joint is blended once; the end pixels are painted, as the crisp
//   wide pens paint them.
// Coordinates are device pixels in 64 bits; the wide strokes are cut a long
// way outside the image first, so that far points cost nothing and never
// reach QPainter.
class SmoothLines {
public:
    SmoothLines(QImage& image, int width, QRgb color);
    SmoothLines(const SmoothLines&) = delete;
    SmoothLines& operator=(const SmoothLines&) = delete;
    ~SmoothLines();

    // The polyline of count points, each moved by (ox, oy).
    void Polyline(const CPoint* points, DWORD count, std::int64_t ox, std::int64_t oy);

private:
    // The stroke from (ax, ay) to (bx, by), in pixel-centre coordinates, cut
    // to the image grown by the radius; pieces that join are one polyline.
    void Stroke(double ax, double ay, double bx, double by);
    void Flush();

    QImage& m_image;
    int m_width;
    QRgb m_color;
    std::unique_ptr<QPainter> m_painter;
    // The polyline being gathered for the painter, in QPainter's coordinates.
    struct Pending;
    std::unique_ptr<Pending> m_pending;
};
