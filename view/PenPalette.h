#pragma once

#include "platform/core/Colorref.h"

// The colours the pens of a scene draw in on a window's background. On a
// light background (a window colour of luma 128 or more) every pen keeps the
// scene's colour. On a dark one, as a dark desktop theme gives, black pens
// (the superquadrics' and the frame's) would vanish into it: they take the
// colour of the window's text, and the navy of the bounding box a lighter
// blue. Every other colour stays.
class PenPalette {
public:
    // The colour of the box on a dark background.
    static constexpr COLORREF kDarkBoxColor = RGB(110, 150, 255);

    // Light: every colour as it is.
    PenPalette() = default;
    PenPalette(COLORREF window, COLORREF text);

    bool IsDark() const { return m_dark; }
    // The colour a pen of color draws in.
    COLORREF Of(COLORREF color) const;

private:
    bool m_dark = false;
    COLORREF m_text = RGB(0, 0, 0);
};
