#pragma once

#include "math/Vector3.h"

// The view volume in normalized coordinates: six planes, each a normal n and a
// tolerance tol with the inside n.p <= tol, applied in this order:
//   x >= -1.000001, x <= 1.000001, y >= -1.000001, y <= 1.000001,
//   z <= 0.000001 (near plane), z >= -1.000001 (far plane).
// The tolerances keep edges that lie exactly on a plane, as the camera places
// the front of the scene's box on the near plane and its sides on x = +-1.
class ViewVolume {
public:
    static constexpr int kPlaneCount = 6;
    // One bit per plane, bit k for plane k of the order above.
    static constexpr unsigned kAllPlanes = (1u << kPlaneCount) - 1;

    struct Plane {
        double nx, ny, nz;
        double tol;
    };
    static const Plane kPlanes[kPlaneCount];

    // Cuts a-b to the volume, plane by plane in order, each cut starting from
    // the ends the one before left (ClipSegmentToPlane). False, at the first
    // plane that leaves nothing, with a and b as that plane found them.
    static bool Clip(Vector3& a, Vector3& b);

    // For a finite point, the planes it lies inside of (tol >= n.p) and those
    // it lies outside of or on (tol <= n.p), as ClipSegmentToPlane tests them:
    // a point on a plane is in both. For a finite point n.p is exactly +-x,
    // +-y or +-z, so the tests need no products.
    static unsigned InsideMask(double x, double y, double z) {
        return (kTol >= -x ? 1u : 0u) | (kTol >= x ? 2u : 0u) | (kTol >= -y ? 4u : 0u) |
               (kTol >= y ? 8u : 0u) | (kNearTol >= z ? 16u : 0u) | (kTol >= -z ? 32u : 0u);
    }
    static unsigned OutsideMask(double x, double y, double z) {
        return (kTol <= -x ? 1u : 0u) | (kTol <= x ? 2u : 0u) | (kTol <= -y ? 4u : 0u) |
               (kTol <= y ? 8u : 0u) | (kNearTol <= z ? 16u : 0u) | (kTol <= -z ? 32u : 0u);
    }

    // The tolerances of the planes: kTol of the four sides and the far plane,
    // kNearTol of the near plane.
    static constexpr double kTol = 1.000001;
    static constexpr double kNearTol = 0.000001;
};
