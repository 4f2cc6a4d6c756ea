#pragma once

#include "math/Vector3.h"

// Up to kSize neighbouring points of a polyline and their normals, by
// coordinate in arrays, with the points in camera space. The arrays are
// filled up to kSize with the last point, so that loops over them run a
// fixed count, which the compiler may run several points at a time, and
// what a loop works out of the filling is the last point's.
struct PointRun {
    static constexpr int kSize = 32;

    // count from 1 to kSize points and their normals; cameraFrom: the rows
    // of the map from the points' coordinates to camera space.
    void Load(int count, const Vector3* points, const Vector3* normals,
              const double (&cameraFrom)[3][4]);
    // Every point c lies within the returned spread of middle, the middle
    // of the box about them.
    double BallAbout(double (&middle)[3]) const;

    int count = 0;
    double p[3][kSize];
    double n[3][kSize];
    double c[3][kSize];
};
