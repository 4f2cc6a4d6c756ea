#pragma once

#include "scene/Wireframe.h"

// Every step-th polyline of another wireframe (0, step, 2 step, ...), point
// for point: the coarser picture a drag of a very large scene draws. Only the
// geometry is taken; the transform, colour and pen stay the other's to read.
// Reads the other wireframe, which must outlive it, from any thread.
class SparseWireframe : public Wireframe {
public:
    // step is at least 1.
    SparseWireframe(const Wireframe& dense, int step);

    int GetPolylineCount() const override;
    int GetPointCount(int i) const override;
    Vector3 GetPoint(int i, int j) const override;
    void GetPoints(int i, int first, int count, Vector3* points) const override;

private:
    const Wireframe& m_dense;
    int m_step;
};
