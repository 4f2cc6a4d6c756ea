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

    // For each point p whether the ray arriving at it along v = along p -
    // eye comes out of the inside, F growing along it (its normal n and v
    // pointing alike): 1 or 0, or -1 where (n . v)^2 <= grazing2 n.n v.v.
    void Facing(const double (&eye)[3], double along, double grazing2,
                signed char (&facing)[kSize]) const;

    int count = 0;
    double p[3][kSize];
    double n[3][kSize];
    double c[3][kSize];
};
