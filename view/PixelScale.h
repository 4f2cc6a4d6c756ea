#pragma once

#include "platform/core/CSize.h"

#include <algorithm>
#include <climits>
#include <cmath>

// A device pixel ratio: how many device pixels of the screen one pixel of the
// window's logical coordinates takes (Qt's devicePixelRatio, 1.5 or 2 on
// high-density screens). The view draws its picture in device pixels: the
// picture's size, margin and pens are the logical ones times the ratio,
// rounded half up; the mouse still moves in logical pixels. At a ratio of 1
// every length is the logical one, so the picture is the one of a plain
// screen.
class PixelScale {
public:
    // The ratios a picture is drawn at. Today's screens run from 1 to 4, and
    // below 1 where QT_SCALE_FACTOR shrinks the desktop; at 8 the picture
    // bound refuses all but small scenes already.
    static constexpr double kMinRatio = 0.5;
    static constexpr double kMaxRatio = 8;

    // A ratio of 1.
    constexpr PixelScale() = default;
    // ratio must lie in kMinRatio .. kMaxRatio.
    explicit constexpr PixelScale(double ratio) : m_ratio(ratio) {}

    constexpr double GetRatio() const { return m_ratio; }

    // round(length x ratio), halves up, within the range of int.
    int Length(int length) const {
        const double scaled = std::floor(static_cast<double>(length) * m_ratio + 0.5);
        return static_cast<int>(std::clamp<double>(scaled, INT_MIN, INT_MAX));
    }
    CSize Size(CSize size) const { return {Length(size.cx), Length(size.cy)}; }
    // The width of a pen of width logical pixels (0 and 1 are both one pixel
    // wide): round(width x ratio), at least 1.
    int PenWidth(int width) const { return std::max(Length(width), 1); }

    constexpr bool operator==(const PixelScale&) const = default;

private:
    double m_ratio = 1;
};
