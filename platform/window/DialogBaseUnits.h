#pragma once

#include "platform/core/CRect.h"

class QFont;

// The scale from dialog units to pixels: one unit across is a quarter of the
// dialog font's average character width, one unit down an eighth of its
// height. Conversions round to the nearest pixel, halves away from zero.
class DialogBaseUnits {
public:
    constexpr DialogBaseUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}

    // The average width of the 52 ASCII letters and the height (ascent plus
    // descent) of the font.
    static DialogBaseUnits FromFont(const QFont& font);

    constexpr int GetBaseX() const { return m_baseX; }
    constexpr int GetBaseY() const { return m_baseY; }

    constexpr int ToPixelsX(int units) const { return Scale(units, m_baseX, 4); }
    constexpr int ToPixelsY(int units) const { return Scale(units, m_baseY, 8); }

    // The pixel rectangle of an item at (x, y) of cx by cy units.
    constexpr CRect ToPixels(int x, int y, int cx, int cy) const {
        const int left = ToPixelsX(x);
        const int top = ToPixelsY(y);
        return {left, top, left + ToPixelsX(cx), top + ToPixelsY(cy)};
    }

private:
    static constexpr int Scale(int value, int numerator, int denominator) {
        const long long product = static_cast<long long>(value) * numerator;
        const long long half = denominator / 2;
        return static_cast<int>(product >= 0 ? (product + half) / denominator
                                             : -((-product + half) / denominator));
    }

    int m_baseX;
    int m_baseY;
};
