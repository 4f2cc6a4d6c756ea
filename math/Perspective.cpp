#include "math/Perspective.h"

#include <algorithm>
#include <cmath>

namespace {

// (-zFar * zNear) / (zFar - zNear). Where the product passes the range of a
// double, the same formula at a power of two of the depths, scaled back:
// the formula is of degree one, so this is exactly what a camera at those
// depths would have, times the power.
double DepthOffset(double zNear, double zFar) {
    const double offset = (-zFar * zNear) / (zFar - zNear);
    // Equal depths (both 0 among them) have no finite offset at any scale.
    if (std::isfinite(offset) || !std::isfinite(zNear) || !std::isfinite(zFar) || zNear == zFar) {
        return offset;
    }
    const int e = std::ilogb(std::max(std::fabs(zNear), std::fabs(zFar)));
    const double n = std::ldexp(zNear, -e);
    const double f = std::ldexp(zFar, -e);
    return std::ldexp((-f * n) / (f - n), e);
}

} // namespace

Perspective::Perspective(double fov, double aspect, double zNear, double zFar) {
    const double t = std::tan(fov * 0.5);
    (*this)[0][0] = 1 / t;
    (*this)[1][1] = aspect / t;
    (*this)[2][2] = zFar / (zFar - zNear);
    (*this)[2][3] = DepthOffset(zNear, zFar);
    (*this)[3][2] = 1;
}
