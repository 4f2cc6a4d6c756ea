#pragma once

#include "platform/core/AfxTypes.h"

// An integer point of the drawing surface: x to the right, y downwards.
class CPoint {
public:
    LONG x = 0;
    LONG y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(LONG initX, LONG initY) : x(initX), y(initY) {}

    constexpr bool operator==(const CPoint&) const = default;
};
