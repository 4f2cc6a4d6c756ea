#pragma once

#include "math/Vector.h"
#include "platform/core/CPoint.h"
#include "platform/core/CSize.h"

#include <cmath>
#include <limits>

// A screen-space pair (x, y).
class Vector2 : public Vector<2> {
public:
    Vector2(double x, double y);
    Vector2(const CPoint& p);
    Vector2(const CSize& s);
    Vector2(const Vector<2>& v) : Vector<2>(v) {}

    double x() const { return (*this)[0]; }
    double y() const { return (*this)[1]; }

    // A quarter turn in the positive sense of a y-up frame: (-y, x).
    Vector2 perpendicular() const { return {-y(), x()}; }

    // Each coordinate plus 0.5, truncated toward zero: halves round up for
    // values from -0.5 on, and -1.2 gives 0, -2.5 gives -2. A value outside the
    // 32-bit range is clamped to it and a NaN gives 0, so no conversion is
    // ever undefined.
    CPoint toPoint() const;
};

// toPoint for one coordinate: v plus 0.5, truncated toward zero, clamped to
// the 32-bit range, a NaN to 0. Inline: the renderer maps every point by it.
inline LONG toPointCoordinate(double v) {
    const double t = v + 0.5;
    if (std::isnan(t)) {
        return 0;
    }
    constexpr double lo = std::numeric_limits<LONG>::min();
    constexpr double hi = std::numeric_limits<LONG>::max();
    if (t <= lo) {
        return std::numeric_limits<LONG>::min();
    }
    if (t >= hi) {
        return std::numeric_limits<LONG>::max();
    }
    return static_cast<LONG>(t);
}
