#pragma once

#include "math/Vector3.h"

// How a run tells the side a point's own surface turns to the camera: the
// ray arrives at the point p along v = along p - eye (along 1 for rays from
// eye, 0 for parallel rays along -eye), and comes out of the inside when F
// grows along it, its normal n and v pointing alike; told where (n . v)^2 >
// grazing2 n.n v.v only.
struct FacingRule {
    double eye[3];
    double along;
    double grazing2;
};

// Up to kSize neighbouring points of a polyline: in camera space by
// coordinate, the box about them, and with a rule the side each one's
// surface turns to the camera, worked out two points at a time where the
// processor can.
struct PointRun {
    static constexpr int kSize = 32;

    // count from 1 to kSize points and their normals (only read with a
    // rule); cameraFrom: the rows of the map from the points' coordinates to
    // camera space.
    void Load(int count, const Vector3* points, const Vector3* normals,
              const double (&cameraFrom)[3][4], const FacingRule* rule);
    // Every point c lies within the returned spread of middle, the middle
    // of the box about them.
    double BallAbout(double (&middle)[3]) const;

    int count = 0;
    double c[3][kSize];
    // With a rule: 1 where the surface turns away, 0 where it faces the
    // camera, -1 where that is not told.
    signed char facing[kSize];
    double low[3];
    double high[3];

private:
    // The two ways of Load for the count set; only one is built.
    void LoadTwoAtATime(const Vector3* points, const Vector3* normals,
                        const double (&cameraFrom)[3][4], const FacingRule* rule);
    void LoadOneAtATime(const Vector3* points, const Vector3* normals,
                        const double (&cameraFrom)[3][4], const FacingRule* rule);
};
