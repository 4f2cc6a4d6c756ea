#pragma once

#include "math/Matrix.h"

// The N x N identity: zeros, then 1.0 on the diagonal.
template <int N>
class IdentityMatrix : public Matrix<N, N> {
public:
    IdentityMatrix() {
        for (int i = 0; i < N; ++i) {
            (*this)[i][i] = 1.0;
        }
    }
};
