#include "math/Perspective.h"

#include <cmath>

Perspective::Perspective(double fov, double aspect, double zNear, double zFar) {
    const double t = std::tan(fov * 0.5);
    (*this)[0][0] = 1 / t;
    (*this)[1][1] = aspect / t;
    (*this)[2][2] = zFar / (zFar - zNear);
    (*this)[2][3] = (-zFar * zNear) / (zFar - zNear);
    (*this)[3][2] = 1;
}
