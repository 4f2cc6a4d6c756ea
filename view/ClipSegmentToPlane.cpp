#include "view/ClipSegmentToPlane.h"

bool ClipSegmentToPlane(Vector3& p1, Vector3& p2, Vector3 n, double tol) {
    const double d1 = n.dot(p1);
    const double d2 = n.dot(p2);
    if (tol >= d1 && tol >= d2) {
        return true;
    }
    if (tol <= d1 && tol <= d2) {
        return false;
    }
    // Opposite sides, so d1 != d2. A NaN end fails both tests above and lands
    // here; the caller never passes one.
    const double t = (tol - d1) / (d2 - d1);
    const Vector3 x = lerp(p1, p2, t);
    if (d1 < d2) {
        p2 = x;
    } else {
        p1 = x;
    }
    return true;
}
