/*
 * Holds what all kinds of wireframe share: the starting transform, the index checks, and a default
 * count and batch read built on the virtual calls.
 */
#include "scene/Wireframe.h"

#include "math/IdentityMatrix.h"
#include "platform/core/CInvalidArgException.h"

#include <cstdint>

Wireframe::Wireframe() : m_transform(IdentityMatrix<4>()) {}

// A pure virtual destructor still needs a body, because derived destructors call it.
Wireframe::~Wireframe() = default;

void Wireframe::ApplyTransform(const Matrix<4, 4>& m) {
    m_transform = m * m_transform;
}

std::int64_t Wireframe::CountPoints(std::int64_t stopAbove) const {
    std::int64_t points = 0;
    const int polylines = GetPolylineCount();
    // A total up to stopAbove is exact; a larger one may be partial.
    for (int i = 0; i < polylines && points <= stopAbove; ++i) {
        const int n = GetPointCount(i);
        points += n > 0 ? n : 0;
    }
    return points;
}

void Wireframe::CheckPolylineIndex(int i) const {
    if (i < 0 || i >= GetPolylineCount()) {
        throw new CInvalidArgException();
    }
}

void Wireframe::CheckPointIndex(int i, int j) const {
    CheckPolylineIndex(i);
    if (j < 0 || j >= GetPointCount(i)) {
        throw new CInvalidArgException();
    }
}

void Wireframe::CheckPointRange(int i, int first, int count) const {
    CheckPolylineIndex(i);
    // The sum is taken in 64 bits, since first = 2147483647 with count = 1 would overflow an int.
    // An empty range just past the last point passes.
    if (first < 0 || count < 0 || std::int64_t{first} + count > GetPointCount(i)) {
        throw new CInvalidArgException();
    }
}

void Wireframe::GetPoints(int i, int first, int count, Vector3* points) const {
    CheckPointRange(i, first, count);
    for (int k = 0; k < count; ++k) {
        points[k] = GetPoint(i, first + k);
    }
}
