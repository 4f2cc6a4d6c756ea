#pragma once

// Whether a camera matrix is the identity, for the shell's tests.

#include "math/Matrix4.h"

inline bool IsIdentity(const Matrix4& m) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (m[i][j] != (i == j ? 1.0 : 0.0)) {
                return false;
            }
        }
    }
    return true;
}
