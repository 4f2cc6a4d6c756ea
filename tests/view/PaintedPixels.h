#pragma once

// Colours and counts of the painted pixels of a view's picture on white.

#include <QImage>

#include <utility>

namespace painted {

inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kBlack = 0xFF000000;

// The painted columns of one row of image: first and last, or (-1, -1).
inline std::pair<int, int> PaintedColumns(const QImage& image, int row) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, row) != kWhite) {
            if (first < 0) {
                first = x;
            }
            last = x;
        }
    }
    return {first, last};
}

inline int PaintedCount(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += image.pixel(x, y) != kWhite ? 1 : 0;
        }
    }
    return n;
}

} // namespace painted
