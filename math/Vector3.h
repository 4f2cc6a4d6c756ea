#pragma once

#include "math/Vector.h"

// A scene point or extent (x, y, z).
class Vector3 : public Vector<3> {
public:
    using Vector<3>::Vector;
    Vector3() = default;
    Vector3(double x, double y, double z) {
        (*this)[0] = x;
        (*this)[1] = y;
        (*this)[2] = z;
    }
    Vector3(const Vector<3>& v) : Vector<3>(v) {}

    double x() const { return (*this)[0]; }
    double y() const { return (*this)[1]; }
    double z() const { return (*this)[2]; }
};

// a * (1 - t) + b * t: t = 0 gives a, t = 1 gives b.
inline Vector3 lerp(Vector3 a, Vector3 b, double t) {
    return a * (1 - t) + b * t;
}
