#pragma once

#include <cstddef>
#include <cstdint>

// The pixels of a picture as they lie in memory, for the writers of picture
// files: height rows of width 32-bit words 0xffRRGGBB in the machine's byte
// order (a PixelBuffer), each row stride bytes after the one
// above it. The rows are only read, and must outlive the value.
struct PixelRows {
    const std::uint32_t* top = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
    // The resolution the file records; 3780 is 96 dots per inch.
    int dotsPerMetreX = 3780;
    int dotsPerMetreY = 3780;
    // The words are 0xAARRGGBB with a straight alpha, which a PNG keeps;
    // otherwise 0xffRRGGBB.
    bool alpha = false;

    const std::uint32_t* Row(int y) const {
        return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(top) +
                                                      y * stride);
    }
};
