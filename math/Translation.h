#pragma once

#include "math/Matrix4.h"
#include "math/Vector3.h"

// Moves a point (x, y, z, 1) by t; a direction (x, y, z, 0) is unchanged.
class Translation : public Matrix4 {
public:
    explicit Translation(const Vector3& t);
};
