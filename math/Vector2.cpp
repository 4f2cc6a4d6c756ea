#include "math/Vector2.h"

#include <cmath>
#include <limits>

namespace {

LONG TruncateHalfUp(double v) {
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

} // namespace

Vector2::Vector2(double x, double y) {
    (*this)[0] = x;
    (*this)[1] = y;
}

Vector2::Vector2(const CPoint& p) : Vector2(static_cast<double>(p.x), static_cast<double>(p.y)) {}

Vector2::Vector2(const CSize& s) : Vector2(static_cast<double>(s.cx), static_cast<double>(s.cy)) {}

CPoint Vector2::toPoint() const {
    return {TruncateHalfUp(x()), TruncateHalfUp(y())};
}
