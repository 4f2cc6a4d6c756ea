/*
 * Replaces the two pen colours that would be lost on a dark window.
 */
#include "view/PenPalette.h"

namespace {

// The box's pen, as the scene builder gives it.
constexpr COLORREF kBoxColor = RGB(0, 0, 128);

// The weights sum to 1000, so white gives 255 and the box's navy 14.
int Luma(COLORREF c) {
    return (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000;
}

} // namespace

PenPalette::PenPalette(COLORREF window, COLORREF text) : m_dark(Luma(window) < 128), m_text(text) {}

COLORREF PenPalette::Of(COLORREF color) const {
    if (!m_dark) {
        return color;
    }
    if (color == RGB(0, 0, 0)) {
        return m_text;
    }
    return color == kBoxColor ? kDarkBoxColor : color;
}
