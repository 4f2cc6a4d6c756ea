#pragma once

#include "platform/core/Colorref.h"
#include "platform/draw/CGdiObject.h"

// A pen. Widths 0 and 1 draw one pixel wide with the end pixel of a line left
// out; wider pens are geometric: every pixel whose centre lies within half the
// width of the line is painted, ends rounded, end point included.
class CPen : public CGdiObject {
public:
    // The widest pen that can be made, in pixels.
    static constexpr int kMaxWidth = 1024;

    CPen() = default;
    // Raises CResourceException when the pen cannot be made (see CreatePen).
    CPen(int style, int width, COLORREF color);

    // FALSE, and the pen unchanged, for a style other than PS_SOLID and
    // PS_DASH or a width outside 0 .. kMaxWidth. A dashed pen draws dashes in
    // a vector context and solid lines in the raster ones.
    BOOL CreatePen(int style, int width, COLORREF color);
};
