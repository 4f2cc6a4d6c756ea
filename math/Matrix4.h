#pragma once

#include "math/Matrix.h"

// A 4 x 4 matrix, all zeros when default-constructed.
class Matrix4 : public Matrix<4, 4> {
public:
    Matrix4() = default;
    Matrix4(const Matrix<4, 4>& m) : Matrix<4, 4>(m) {}
};
