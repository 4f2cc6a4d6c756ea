// How a picture differs from Qt's of the same thing: the size, then alpha or
// resolution, then the first few pixels that differ and how many do; empty
// when the two are the same.

#pragma once

#include "platform/draw/PixelBuffer.h"

#include <sstream>
#include <string>

inline std::string PixelDifference(const PixelBuffer& ours, const PixelBuffer& qt,
                                   bool metadata = true) {
    std::ostringstream out;
    if (ours.Width() != qt.Width() || ours.Height() != qt.Height()) {
        out << "size " << ours.Width() << " x " << ours.Height() << ", Qt's " << qt.Width() << " x "
            << qt.Height();
        return out.str();
    }
    if (metadata &&
        (ours.HasAlpha() != qt.HasAlpha() || ours.DotsPerMetreX() != qt.DotsPerMetreX() ||
         ours.DotsPerMetreY() != qt.DotsPerMetreY())) {
        return "alpha or resolution";
    }
    int count = 0;
    for (int y = 0; y < qt.Height(); ++y) {
        for (int x = 0; x < qt.Width(); ++x) {
            if (ours.Pixel(x, y) != qt.Pixel(x, y) && count++ < 3) {
                out << "pixel " << std::dec << x << ", " << y << ": " << std::hex
                    << ours.Pixel(x, y) << ", Qt's " << qt.Pixel(x, y) << "; ";
            }
        }
    }
    if (count != 0) {
        out << std::dec << count << " differ";
    }
    return out.str();
}
