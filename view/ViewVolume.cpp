/*
 * Narrows a segment in place, plane by plane, through a fixed table.
 */
#include "view/ViewVolume.h"

#include "view/ClipSegmentToPlane.h"

// The order must match the bits of InsideMask and OutsideMask.
const ViewVolume::Plane ViewVolume::kPlanes[kPlaneCount] = {
    {-1, 0, 0, kTol}, {1, 0, 0, kTol},     {0, -1, 0, kTol},
    {0, 1, 0, kTol},  {0, 0, 1, kNearTol}, {0, 0, -1, kTol},
};

bool ViewVolume::Clip(Vector3& a, Vector3& b) {
    for (const Plane& plane : kPlanes) {
        if (!ClipSegmentToPlane(a, b, Vector3(plane.nx, plane.ny, plane.nz), plane.tol)) {
            return false;
        }
    }
    return true;
}
