#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CPoint.h"
#include "platform/core/CSize.h"

// An integer rectangle. Right and bottom lie just outside it: a rectangle of
// (0, 0, 3, 2) covers columns 0..2 and rows 0..1.
class CRect {
public:
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(LONG l, LONG t, LONG r, LONG b) : left(l), top(t), right(r), bottom(b) {}
    // Overflow of the far edges is the caller's concern; the view only passes
    // picture sizes that it has checked.
    constexpr CRect(CPoint topLeft, CSize size)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy) {
    }

    constexpr LONG Width() const { return right - left; }
    constexpr LONG Height() const { return bottom - top; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }

    constexpr bool operator==(const CRect&) const = default;
};
