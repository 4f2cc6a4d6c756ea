#include "scene/SceneBounds.h"

#include "math/Vector4.h"
#include "scene/Wireframe.h"

#include <algorithm>
#include <cmath>

namespace {

// Points fetched at a time: the batch call shares the work of a polyline.
constexpr int kBlock = 256;

bool IsAffine(const Matrix4& transform) {
    return transform[3][0] == 0.0 && transform[3][1] == 0.0 && transform[3][2] == 0.0 &&
           transform[3][3] == 1.0;
}

// The point p of the object in world coordinates, as the pass computes it.
Vector3 Transformed(const Matrix4& transform, bool affine, const Vector3& point) {
    const Vector4 v(point, 1.0);
    Vector3 p(transform[0].dot(v), transform[1].dot(v), transform[2].dot(v));
    if (!affine) {
        p = p / transform[3].dot(v);
    }
    return p;
}

bool IsFinite(const Vector3& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// The pass's comparisons: a coordinate becomes the minimum unless it is
// greater than it, the maximum unless it is less than it.
void Include(const Vector3& p, Vector3& low, Vector3& high) {
    for (int k = 0; k < 3; ++k) {
        low[k] = p[k] > low[k] ? low[k] : p[k];
        high[k] = p[k] < high[k] ? high[k] : p[k];
    }
}

// Each world coordinate k depends on coordinate k alone, and in order: the
// other products are zeros, which change no sum but one of zero.
bool MapsEachCoordinateOnItsOwn(const Matrix4& transform) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (!std::isfinite(transform[r][c]) || (c != r && c != 3 && transform[r][c] != 0.0)) {
                return false;
            }
        }
    }
    return IsAffine(transform);
}

} // namespace

bool SceneBounds::Add(const Wireframe& w, int& polyline, int& point) {
    // A copy: the bounds' stores could otherwise alias the transform, which
    // the compiler would then load again for every point.
    const Matrix4 transform = w.GetTransform();
    // Under an affine transform w is exactly 1 for a finite point, and x / 1
    // is x; a point with a coordinate that is not finite gives coordinates
    // that are not finite either way (0 times infinity is NaN). So the
    // division is left out there without changing a bit.
    const bool affine = IsAffine(transform);
    Vector3 low = m_min;
    Vector3 high = m_max;
    bool empty = m_empty;
    Vector3 block[kBlock];
    bool finite = true;
    for (int i = 0; i < w.GetPolylineCount() && finite; ++i) {
        const int count = w.GetPointCount(i);
        for (int j = 0; j < count; ++j) {
            if (j % kBlock == 0) {
                w.GetPoints(i, j, std::min(kBlock, count - j), block);
            }
            const Vector3 p = Transformed(transform, affine, block[j % kBlock]);
            if (!IsFinite(p)) {
                polyline = i;
                point = j;
                finite = false;
                break;
            }
            Include(p, low, high);
            empty = false;
        }
    }
    m_min = low;
    m_max = high;
    m_empty = empty;
    return finite;
}

bool SceneBounds::AddExtremes(const Wireframe& w, const Vector3* extremes, std::size_t count) {
    const Matrix4 transform = w.GetTransform();
    if (!MapsEachCoordinateOnItsOwn(transform)) {
        return false;
    }
    Vector3 low = m_min;
    Vector3 high = m_max;
    for (std::size_t k = 0; k < count; ++k) {
        const Vector3 p = Transformed(transform, true, extremes[k]);
        if (!IsFinite(p)) {
            return false;
        }
        Include(p, low, high);
    }
    if (count == 0) {
        return true;
    }
    m_min = low;
    m_max = high;
    m_empty = false;
    return true;
}

void SceneBounds::Merge(const SceneBounds& other) {
    if (other.m_empty) {
        return;
    }
    for (int k = 0; k < 3; ++k) {
        m_min[k] = other.m_min[k] > m_min[k] ? m_min[k] : other.m_min[k];
        m_max[k] = other.m_max[k] < m_max[k] ? m_max[k] : other.m_max[k];
    }
    m_empty = false;
}
