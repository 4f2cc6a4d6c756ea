#pragma once

#include "scene/Wireframe.h"

// The twelve edges of the cube from -1 to +1 on every axis, each a polyline of
// two points; the transform gives it its size and place. Edges 0-3 run round
// the face z = -1, edges 4-7 round z = +1 in the same order, 8-11 join them.
class Box : public Wireframe {
public:
    Box() = default;
    ~Box() override = default;
    Box(const Box&) = default;
    Box& operator=(const Box&) = default;

    int GetPolylineCount() const override { return 12; }
    int GetPointCount(int i) const override;
    Vector3 GetPoint(int i, int j) const override;
};
