#pragma once

#include "math/Matrix4.h"
#include "math/Vector3.h"

// Turns points by angle radians about axis through the origin, counter-clockwise
// seen from the axis' tip (right-hand rule). The axis is used as passed, not
// normalised: only a unit axis gives a rotation.
class Rotation : public Matrix4 {
public:
    Rotation(const Vector3& axis, double angle);
};
