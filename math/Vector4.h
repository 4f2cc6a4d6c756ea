/*
 * Gives names to the components of a Vector<4>.
 */
#pragma once

#include "math/Vector.h"

// Homogeneous coordinates (x, y, z, w).
class Vector4 : public Vector<4> {
public:
    using Vector<4>::Vector;
    // Implicit, so that results of the inherited operators, which are Vector<4>, convert back.
    Vector4(const Vector<4>& v) : Vector<4>(v) {}

    double x() const { return (*this)[0]; }
    double y() const { return (*this)[1]; }
    double z() const { return (*this)[2]; }
    double w() const { return (*this)[3]; }
};
