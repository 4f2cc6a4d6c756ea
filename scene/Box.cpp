/*
 * Answers point queries for the cube's edges from a constant table, so a Box holds no corner data
 * of its own.
 */
#include "scene/Box.h"

namespace {

// Edge i runs from corner 2i to corner 2i + 1.
constexpr double kCorners[24][3] = {
    {-1, -1, -1}, {+1, -1, -1}, {+1, -1, -1}, {+1, +1, -1}, //
    {+1, +1, -1}, {-1, +1, -1}, {-1, +1, -1}, {-1, -1, -1}, //
    {-1, -1, +1}, {+1, -1, +1}, {+1, -1, +1}, {+1, +1, +1}, //
    {+1, +1, +1}, {-1, +1, +1}, {-1, +1, +1}, {-1, -1, +1}, //
    {-1, -1, -1}, {-1, -1, +1}, {+1, -1, -1}, {+1, -1, +1}, //
    {+1, +1, -1}, {+1, +1, +1}, {-1, +1, -1}, {-1, +1, +1}, //
};

} // namespace

int Box::GetPointCount(int i) const {
    CheckPolylineIndex(i);
    return 2;
}

Vector3 Box::GetPoint(int i, int j) const {
    CheckPointIndex(i, j);
    // Two rows per edge: edge 5, point 1 reads row 11, (+1, +1, +1).
    const double* c = kCorners[2 * i + j];
    return Vector3(c[0], c[1], c[2]);
}
