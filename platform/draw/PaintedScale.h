#pragma once

#include "platform/core/CSize.h"
#include "platform/draw/PixelBuffer.h"

// A picture with straight alpha scaled the way Qt scales one it draws rather
// than smooth-scales (QImage::transformed of an ARGB32 image: a QPainter with
// smooth pixmap transformation and antialiasing on a cleared image): each
// new pixel sampled bilinearly at its centre from the picture's pixels in
// premultiplied 16-bit channels, the edges' coverage applied, and brought
// back to straight 8-bit words. Every step rounds as Qt's raster engine
// rounds on a processor with the AVX2 generation of instructions, so the
// pixels are Qt's bit for bit there; Paints says where that holds.
class PaintedScale {
public:
    // Whether Scaled gives Qt's pixels for a picture of size from painted
    // at size to (sides of 1 or more): on such a processor.
    static bool Paints(CSize from, CSize to);
    // Whether Paints holds for every pair of sizes: on such a processor.
    static bool PaintsEverySize();

    // picture at width x height, at picture's resolution, its alpha kept;
    // null when Paints is false or the memory cannot be had.
    static PixelBuffer Scaled(const PixelBuffer& picture, int width, int height);
};
