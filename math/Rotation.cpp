#include "math/Rotation.h"

#include "math/IdentityMatrix.h"
#include "math/Matrix3.h"

#include <cmath>

// R = A + (I - A) cos + K sin, with A the outer product of the axis with itself
// and K its cross-product matrix, evaluated in exactly this order.
Rotation::Rotation(const Vector3& axis, double angle) {
    Matrix<1, 3> row;
    row[0] = axis;
    const Matrix3 a = row.transpose() * row;

    Matrix3 k;
    for (int i = 0; i < 3; ++i) {
        k[i][(i + 1) % 3] = -axis[(i + 2) % 3];
        k[i][(i + 2) % 3] = axis[(i + 1) % 3];
    }
    const Matrix3 s = k * std::sin(angle);
    const Matrix3 r = a + (IdentityMatrix<3>() - a) * std::cos(angle) + s;

    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            (*this)[i][j] = r[i][j];
        }
    }
    (*this)[3][3] = 1;
}
