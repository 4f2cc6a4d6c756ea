#pragma once

#include "platform/core/AfxTypes.h"

// An integer extent: cx wide, cy high.
class CSize {
public:
    LONG cx = 0;
    LONG cy = 0;

    constexpr CSize() = default;
    constexpr CSize(LONG initCx, LONG initCy) : cx(initCx), cy(initCy) {}

    constexpr bool operator==(const CSize&) const = default;
};
