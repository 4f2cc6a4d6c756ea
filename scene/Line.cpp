/*
 * Hands out a segment's two stored ends once the indices are checked.
 */
#include "scene/Line.h"

Line::Line(Vector3 from, Vector3 to) : m_points{from, to} {}

int Line::GetPointCount(int i) const {
    CheckPolylineIndex(i);
    return 2;
}

Vector3 Line::GetPoint(int i, int j) const {
    CheckPointIndex(i, j);
    return m_points[j];
}
