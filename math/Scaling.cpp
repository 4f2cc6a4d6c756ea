/*
 * Puts the factors on the diagonal, with 1 last to keep w.
 */
#include "math/Scaling.h"

Scaling::Scaling(const Vector3& s) {
    (*this)[0][0] = s.x();
    (*this)[1][1] = s.y();
    (*this)[2][2] = s.z();
    (*this)[3][3] = 1;
}
