/*
 * Builds pairs from doubles or integer screen types and rounds them back to points.
 */
#include "math/Vector2.h"

Vector2::Vector2(double x, double y) {
    (*this)[0] = x;
    (*this)[1] = y;
}

Vector2::Vector2(const CPoint& p) : Vector2(static_cast<double>(p.x), static_cast<double>(p.y)) {}

Vector2::Vector2(const CSize& s) : Vector2(static_cast<double>(s.cx), static_cast<double>(s.cy)) {}

// (2.5, -1.2) gives (3, 0).
CPoint Vector2::toPoint() const {
    return {toPointCoordinate(x()), toPointCoordinate(y())};
}
