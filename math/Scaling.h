#pragma once

#include "math/Matrix4.h"
#include "math/Vector3.h"

// Scales x, y and z by the components of s.
class Scaling : public Matrix4 {
public:
    explicit Scaling(const Vector3& s);
};
