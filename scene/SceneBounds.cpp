#include "scene/SceneBounds.h"

#include "math/Vector4.h"
#include "scene/Wireframe.h"

#include <cmath>

bool SceneBounds::Add(const Wireframe& w, int& polyline, int& point) {
    const Matrix4& transform = w.GetTransform();
    for (int i = 0; i < w.GetPolylineCount(); ++i) {
        for (int j = 0; j < w.GetPointCount(i); ++j) {
            Vector4 p = transform * Vector4(w.GetPoint(i, j), 1.0);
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
