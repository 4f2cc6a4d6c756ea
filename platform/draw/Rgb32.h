#pragma once

#include <cstdint>

// A pixel of the raster pictures: 0xffRRGGBB in one 32-bit word, the byte
// order the machine's (blue in the lowest byte on little endian). A picture
// that keeps a straight alpha holds 0xAARRGGBB words.
using Rgb32 = std::uint32_t;

constexpr Rgb32 MakeRgb32(int r, int g, int b) {
    return 0xFF000000u | ((static_cast<Rgb32>(r) & 0xFFu) << 16) |
           ((static_cast<Rgb32>(g) & 0xFFu) << 8) | (static_cast<Rgb32>(b) & 0xFFu);
}

constexpr Rgb32 MakeRgba32(int r, int g, int b, int a) {
    return ((static_cast<Rgb32>(a) & 0xFFu) << 24) | (MakeRgb32(r, g, b) & 0xFFFFFFu);
}

constexpr int RedOf(Rgb32 c) {
    return static_cast<int>((c >> 16) & 0xFFu);
}
constexpr int GreenOf(Rgb32 c) {
    return static_cast<int>((c >> 8) & 0xFFu);
}
constexpr int BlueOf(Rgb32 c) {
    return static_cast<int>(c & 0xFFu);
}
constexpr int AlphaOf(Rgb32 c) {
    return static_cast<int>(c >> 24);
}
