/*
 * Presents another wireframe thinned out, mapping polyline i here to polyline i * m_step there on
 * each call and keeping no geometry itself.
 */
#include "view/SparseWireframe.h"

#include <algorithm>

SparseWireframe::SparseWireframe(const Wireframe& dense, int step)
    : m_dense(dense), m_step(std::max(step, 1)) {}

int SparseWireframe::GetPolylineCount() const {
    const int dense = m_dense.GetPolylineCount();
    // The last index over the step, plus one: 10 polylines at step 4 give 3 (0, 4 and 8). Zero is
    // apart, as the division would round to 1.
    return dense > 0 ? (dense - 1) / m_step + 1 : 0;
}

int SparseWireframe::GetPointCount(int i) const {
    CheckPolylineIndex(i);
    return m_dense.GetPointCount(i * m_step);
}

Vector3 SparseWireframe::GetPoint(int i, int j) const {
    CheckPolylineIndex(i);
    return m_dense.GetPoint(i * m_step, j);
}

void SparseWireframe::GetPoints(int i, int first, int count, Vector3* points) const {
    CheckPolylineIndex(i);
    m_dense.GetPoints(i * m_step, first, count, points);
}
