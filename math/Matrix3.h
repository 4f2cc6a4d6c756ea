#pragma once

#include "math/Matrix.h"

// A 3 x 3 matrix, all zeros when default-constructed.
class Matrix3 : public Matrix<3, 3> {
public:
    Matrix3() = default;
    Matrix3(const Matrix<3, 3>& m) : Matrix<3, 3>(m) {}
};
