#pragma once

#include "platform/draw/PixelBuffer.h"
#include "platform/draw/Rgb32.h"

// Straight alpha words (0xAARRGGBB) to premultiplied ones and back, rounding
// as Qt's image conversions between ARGB32 and ARGB32_Premultiplied round.
class PremultipliedAlpha {
public:
    // Each colour times alpha / 255, rounded to the nearest.
    static constexpr Rgb32 Premultiplied(Rgb32 word) {
        const Rgb32 alpha = word >> 24;
        Rgb32 redBlue = (word & 0xFF00FFu) * alpha;
        redBlue = ((redBlue + ((redBlue >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
        Rgb32 green = ((word >> 8) & 0xFFu) * alpha;
        green = (green + ((green >> 8) & 0xFFu) + 0x80u) & 0xFF00u;
        return (alpha << 24) | green | redBlue;
    }

    // The picture's words premultiplied in place.
    static void Premultiply(const PixelBuffer& picture);
    // The picture's premultiplied words made straight in place: each colour
    // times 255 / alpha in single precision with the processor's
    // approximate reciprocal refined once, as Qt's conversion computes it,
    // so that the last bit is the same on each processor; alpha 0 gives 0.
    static void Unpremultiply(const PixelBuffer& picture);
};
