/*
 * Fills a depth row linear in z: zNear -1 and zFar -3 take z = -2 to -0.5.
 */
#include "math/Orthographic.h"

Orthographic::Orthographic(double halfWidth, double aspect, double zNear, double zFar) {
    (*this)[0][0] = 1 / halfWidth;
    (*this)[1][1] = aspect / halfWidth;
    (*this)[2][2] = 1 / (zNear - zFar);
    (*this)[2][3] = -zNear / (zNear - zFar);
    (*this)[3][3] = 1;
}
