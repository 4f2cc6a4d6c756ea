#pragma once

#include "platform/draw/Rgb32.h"

#include <cstdint>

// A pixel in premultiplied 16-bit channels, as Qt's raster engine mixes the
// pixels it paints onto an image of straight alpha, with the engine's steps
// on them: widening straight 8-bit words, the bilinear mix, an edge's
// coverage and the narrowing back, each rounding as the engine rounds on a
// processor with the AVX2 generation of instructions. The engine converts
// words in groups (eight when it widens, four when it narrows) that decide
// as a whole whether they are opaque: an opaque word with a colour under 128
// widens one lower in a group that is not all opaque, and a pixel narrowed
// outside a group of four rounds twice.
struct WidePixel {
    std::uint16_t c[4]; // blue, green, red, alpha

    static constexpr int kWidenGroup = 8;
    static constexpr int kNarrowGroup = 4;

    // Whether count words are all opaque: a widening group's test.
    static bool AllOpaque(const Rgb32* words, int count);
    // word widened in a group that is all opaque or not.
    static WidePixel Widened(Rgb32 word, bool opaqueGroup);
    // The new pixel between four neighbours (left and right of the row above
    // and of the row below) at distx, disty in 1/65536ths: down first, then
    // across, each weight's product truncated, no weighing with a weight of 0.
    static WidePixel Mixed(const WidePixel* top, const WidePixel* bottom, std::uint32_t distx,
                           std::uint32_t disty);
    // count pixels painted over nothing at coverage (1 .. 255) in place.
    static void Cover(WidePixel* pixels, int count, int coverage);
    // count pixels narrowed to straight 8-bit words, four at a time from the
    // first and the rest one by one, as the engine stores a run.
    static void Narrow(const WidePixel* pixels, int count, Rgb32* out);
};
