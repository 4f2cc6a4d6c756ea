#pragma once

#include "platform/core/Colorref.h"

#include <cmath>

// What becomes of the parts of lines that a superquadric hides from the
// camera: drawn like the rest (the plain picture), drawn dimmed (the pen's
// colour at kDimShare over the background, dashed in vector pictures), or
// left out.
enum class HiddenLineMode { showAll, dim, hide };

// The share of the pen's colour in a dimmed line's colour, the rest being the
// background's.
inline constexpr double kDimShare = 0.25;

// The colour of a dimmed line of colour pen over background: each component
// kDimShare of the pen's and the rest of the background's, rounded.
inline COLORREF DimColor(COLORREF pen, COLORREF background) {
    const auto mix = [](int p, int b) {
        return static_cast<BYTE>(std::lround(kDimShare * p + (1 - kDimShare) * b));
    };
    return RGB(mix(GetRValue(pen), GetRValue(background)),
               mix(GetGValue(pen), GetGValue(background)),
               mix(GetBValue(pen), GetBValue(background)));
}
