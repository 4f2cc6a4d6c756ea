/*
 * Builds an identity whose last column adds t in proportion to w.
 */
#include "math/Translation.h"

Translation::Translation(const Vector3& t) {
    for (int i = 0; i < 4; ++i) {
        (*this)[i][i] = 1;
    }
    (*this)[0][3] = t.x();
    (*this)[1][3] = t.y();
    (*this)[2][3] = t.z();
}
