#include "scene/SceneBounds.h"

#include "math/Vector4.h"
#include "scene/Wireframe.h"

#include <algorithm>
#include <cmath>

namespace {

// Points fetched at a time: the batch call shares the work of a polyline.
constexpr int kBlock = 256;

} // namespace

bool SceneBounds::Add(const Wireframe& w, int& polyline, int& point) {
    const Matrix4& transform = w.GetTransform();
    Vector3 block[kBlock];
    for (int i = 0; i < w.GetPolylineCount(); ++i) {
        const int count = w.GetPointCount(i);
        for (int j = 0; j < count; ++j) {
            if (j % kBlock == 0) {
                w.GetPoints(i, j, std::min(kBlock, count - j), block);
            }
            Vector4 p = transform * Vector4(block[j % kBlock], 1.0);
            p = p / p.w();
            for (int k = 0; k < 3; ++k) {
                if (!std::isfinite(p[k])) {
                    polyline = i;
                    point = j;
                    return false;
                }
            }
            for (int k = 0; k < 3; ++k) {
                if (!(p[k] > m_min[k])) {
                    m_min[k] = p[k];
                }
                if (!(p[k] < m_max[k])) {
                    m_max[k] = p[k];
                }
            }
            m_empty = false;
        }
    }
    return true;
}
