#pragma once

#include "math/Vector3.h"
#include "scene/Wireframe.h"

#include <cstddef>
#include <utility>
#include <vector>

// Polylines of points given outright, for the view's tests: with the
// wireframe's default pen, or with a pen of their own.
class PointList : public Wireframe {
public:
    explicit PointList(std::vector<std::vector<Vector3>> polylines)
        : m_polylines(std::move(polylines)) {}
    PointList(std::vector<std::vector<Vector3>> polylines, int penWidth, COLORREF color)
        : PointList(std::move(polylines)) {
        SetPenWidth(penWidth);
        SetColor(color);
    }

    int GetPolylineCount() const override { return static_cast<int>(m_polylines.size()); }
    int GetPointCount(int i) const override {
        CheckPolylineIndex(i);
        return static_cast<int>(m_polylines[static_cast<std::size_t>(i)].size());
    }
    Vector3 GetPoint(int i, int j) const override {
        CheckPointIndex(i, j);
        return m_polylines[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    }

private:
    std::vector<std::vector<Vector3>> m_polylines;
};
