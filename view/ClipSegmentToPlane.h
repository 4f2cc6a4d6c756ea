#pragma once

#include "math/Vector3.h"

// Cuts the segment p1-p2 to the half-space n.p <= tol, in place. A point
// exactly on the plane is inside; a segment with one end on the plane and the
// other outside is dropped whole. Returns false when nothing is left, and then
// leaves both ends unchanged. The cut interpolates in normalized coordinates.
bool ClipSegmentToPlane(Vector3& p1, Vector3& p2, Vector3 n, double tol);
