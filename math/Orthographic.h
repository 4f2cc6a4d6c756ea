#pragma once

#include "math/Matrix4.h"

// Orthographic projection, the counterpart of Perspective for the same volume
// at one depth: x from -halfWidth to halfWidth spans -1 .. 1 and aspect scales
// y, whatever the depth. zNear and zFar are passed as Perspective takes them,
// negated (the camera looks along -z). For (x, y, z, 1) the result has w' = 1
// and a depth z' of 0 at z = zNear and -1 at z = zFar: what Perspective's
// depth divided by |w'| gives there. Not validated, as Perspective.
class Orthographic : public Matrix4 {
public:
    Orthographic(double halfWidth, double aspect, double zNear, double zFar);
};
