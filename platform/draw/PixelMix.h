#pragma once

#include "platform/draw/Rgb32.h"

#include <cstdint>

// color over dst by weight / 256 (0 .. 256), each channel rounded:
// (c * weight + d * (256 - weight) + 128) >> 8. Red and blue are worked out
// together, 16 bits apart, where no channel's sum can reach the other's.
inline Rgb32 Mix(Rgb32 dst, Rgb32 color, int weight) {
    const auto w = static_cast<std::uint32_t>(weight);
    const std::uint32_t rest = 256 - w;
    const std::uint32_t rb =
        (((color & 0xFF00FFu) * w + (dst & 0xFF00FFu) * rest + 0x800080u) >> 8) & 0xFF00FFu;
    const std::uint32_t g =
        (((color & 0xFF00u) * w + (dst & 0xFF00u) * rest + 0x8000u) >> 8) & 0xFF00u;
    return 0xFF000000u | rb | g;
}
