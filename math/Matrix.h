#pragma once

#include "math/Vector.h"

// R rows of C doubles, stored row after row; A[r][c] is component c of row r.
// Matrices act on column vectors, p' = M * p, and of several combined the one
// applied last stands leftmost. Both indices are range-tested.
template <int R, int C>
class Matrix {
public:
    Matrix() = default;

    Vector<C>& operator[](int r) {
        Check(r);
        return m_rows[r];
    }
    const Vector<C>& operator[](int r) const {
        Check(r);
        return m_rows[r];
    }

    Matrix operator+(const Matrix& b) const {
        Matrix m;
        for (int r = 0; r < R; ++r) {
            m[r] = (*this)[r] + b[r];
        }
        return m;
    }

    Matrix operator-(const Matrix& b) const {
        Matrix m;
        for (int r = 0; r < R; ++r) {
            m[r] = (*this)[r] - b[r];
        }
        return m;
    }

    Matrix operator*(double s) const {
        Matrix m;
        for (int r = 0; r < R; ++r) {
            m[r] = (*this)[r] * s;
        }
        return m;
    }

    // The receiver is the left factor. Each element is summed from 0.0 over the
    // inner index in increasing order (loops: row i, inner j, column k).
    template <int K>
    Matrix<R, K> operator*(const Matrix<C, K>& b) const {
        Matrix<R, K> m;
        for (int i = 0; i < R; ++i) {
            for (int j = 0; j < C; ++j) {
                for (int k = 0; k < K; ++k) {
                    m[i][k] += (*this)[i][j] * b[j][k];
                }
            }
        }
        return m;
    }

    Vector<R> operator*(const Vector<C>& v) const {
        Vector<R> p;
        for (int i = 0; i < R; ++i) {
            p[i] = (*this)[i].dot(v);
        }
        return p;
    }

    Matrix<C, R> transpose() const {
        Matrix<C, R> t;
        for (int i = 0; i < R; ++i) {
            for (int j = 0; j < C; ++j) {
                t[j][i] = (*this)[i][j];
            }
        }
        return t;
    }

    // Every element is a finite number.
    bool isFinite() const {
        for (int r = 0; r < R; ++r) {
            if (!(*this)[r].isFinite()) {
                return false;
            }
        }
        return true;
    }

    bool operator==(const Matrix&) const = default;

private:
    static void Check(int r) {
        if (r < 0 || r >= R) {
            throw new CInvalidArgException();
        }
    }

    Vector<C> m_rows[R] = {};
};
