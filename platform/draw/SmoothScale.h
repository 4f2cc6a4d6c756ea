#pragma once

#include "platform/draw/PixelBuffer.h"

// A picture scaled to another size by area sampling: each new pixel is the
// average of the old pixels it covers, weighted by how much of each it
// covers, in 1/16384ths; where a side grows, the new pixels between two old
// pixel centres are mixed from those two in 1/256ths. Every sum and every
// truncation is Qt's smooth scaling's (QImage::scaled with
// Qt::SmoothTransformation of an RGB32 or premultiplied ARGB32 image), so the
// thumbnails it makes are those Qt made, bit for bit.
class SmoothScale {
public:
    // picture at width x height (both 1 or more), at picture's resolution. A
    // picture with alpha is scaled in premultiplied words and given back in
    // straight ones, as Qt gives an ARGB32 image it scales that way; an
    // opaque one comes back opaque. Null when the memory cannot be had.
    static PixelBuffer Scaled(const PixelBuffer& picture, int width, int height);
};
