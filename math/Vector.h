#pragma once

#include "platform/core/CInvalidArgException.h"

#include <cmath>

// A column vector of N doubles. Every index is range-tested, the kit's own
// loops included: an index outside 0 .. N-1 throws a new CInvalidArgException
// before anything is read or written. Sums of products start at 0.0 and add
// the terms in increasing index order. Nothing allocates.
template <int N>
class Vector {
    static_assert(N > 0);

public:
    Vector() = default;

    // The first N-1 components from head, the last from last.
    Vector(const Vector<N - 1>& head, double last) requires(N > 1) {
        for (int i = 0; i < N - 1; ++i) {
            (*this)[i] = head[i];
        }
        (*this)[N - 1] = last;
    }

    double& operator[](int i) {
        Check(i);
        return m_v[i];
    }
    const double& operator[](int i) const {
        Check(i);
        return m_v[i];
    }

    Vector operator+(const Vector& b) const {
        Vector r;
        for (int i = 0; i < N; ++i) {
            r[i] = (*this)[i] + b[i];
        }
        return r;
    }

    Vector operator-(const Vector& b) const {
        Vector r;
        for (int i = 0; i < N; ++i) {
            r[i] = (*this)[i] - b[i];
        }
        return r;
    }

    Vector mulComponents(const Vector& b) const {
        Vector r;
        for (int i = 0; i < N; ++i) {
            r[i] = (*this)[i] * b[i];
        }
        return r;
    }

    Vector operator*(double s) const {
        Vector r;
        for (int i = 0; i < N; ++i) {
            r[i] = (*this)[i] * s;
        }
        return r;
    }

    // A true division of every component: no reciprocal, no test for zero.
    Vector operator/(double s) const {
        Vector r;
        for (int i = 0; i < N; ++i) {
            r[i] = (*this)[i] / s;
        }
        return r;
    }

    double dot(const Vector& b) const {
        double sum = 0.0;
        for (int i = 0; i < N; ++i) {
            sum += (*this)[i] * b[i];
        }
        return sum;
    }

    // Every component is a finite number: no infinity, no NaN.
    bool isFinite() const {
        for (int i = 0; i < N; ++i) {
            if (!std::isfinite((*this)[i])) {
                return false;
            }
        }
        return true;
    }

    bool operator==(const Vector&) const = default;

private:
    static void Check(int i) {
        if (i < 0 || i >= N) {
            throw new CInvalidArgException();
        }
    }

    double m_v[N] = {};
};

template <int N>
Vector<N> operator*(double s, const Vector<N>& v) {
    return v * s;
}
