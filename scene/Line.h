/*
 * Keeps a segment's two ends in the object itself, for use as a wireframe.
 */
#pragma once

#include "scene/Wireframe.h"

// One segment: a polyline of two points.
class Line : public Wireframe {
public:
    Line() = default;
    Line(Vector3 from, Vector3 to);
    ~Line() override = default;
    Line(const Line&) = default;
    Line& operator=(const Line&) = default;

    int GetPolylineCount() const override { return 1; }
    int GetPointCount(int i) const override;
    Vector3 GetPoint(int i, int j) const override;

private:
    // In constructor order: from at 0, to at 1.
    Vector3 m_points[2];
};
