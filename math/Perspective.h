#pragma once

#include "math/Matrix4.h"

// Perspective projection. fov is the full angle spanned along x, in radians;
// aspect scales y. For (x, y, z, 1) the result has w' = z, so the depth z'/w'
// is 0 at z = zNear and 1 at z = zFar. Not validated: zFar == zNear leaves the
// IEEE infinities or NaN in row 2.
class Perspective : public Matrix4 {
public:
    Perspective(double fov, double aspect, double zNear, double zFar);
};
