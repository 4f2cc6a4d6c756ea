#pragma once

#include "math/Matrix4.h"

// The inverse of m by Gauss-Jordan elimination with partial pivoting, into
// inverse; false, and inverse left as it was, when m is singular (or not
// finite).
bool Invert(const Matrix4& m, double (&inverse)[4][4]);
