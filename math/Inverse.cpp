/*
 * Reduces m to the identity by row operations in a 4 x 8 work array; the same operations turn the
 * identity in the right half into the inverse.
 */
#include "math/Inverse.h"

#include <cmath>
#include <utility>

bool Invert(const Matrix4& m, double (&inverse)[4][4]) {
    double a[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[r][c];
            a[r][c + 4] = r == c ? 1 : 0;
        }
    }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r) {
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) {
                pivot = r;
            }
        }
        // The negated comparison also refuses a NaN pivot, which would pass a plain test for 0.
        if (!(std::fabs(a[pivot][c]) > 0) || !std::isfinite(a[pivot][c])) {
            return false;
        }
        std::swap(a[c], a[pivot]);
        const double scale = 1 / a[c][c];
        for (double& v : a[c]) {
            v *= scale;
        }
        for (int r = 0; r < 4; ++r) {
            if (r != c && a[r][c] != 0) {
                // Copied first, because the loop below overwrites a[r][c] when k reaches c.
                const double f = a[r][c];
                for (int k = 0; k < 8; ++k) {
                    a[r][k] -= f * a[c][k];
                }
            }
        }
    }
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            inverse[r][c] = a[r][c + 4];
        }
    }
    return true;
}
