// The view volume's masks against the planes' own tests, on the edge values.

#include "view/ViewVolume.h"
#include "math/Vector3.h"
#include "tests/view/StraightforwardLines.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewVolume, MasksAgreeWithThePlanesOwnTests) {
    for (double x : kEdgeValues) {
        for (double y : {0.0, -1.000001, 1.000001, 0.5}) {
            for (double z : {-0.5, 0.000001, -1.000001, 2.0, -3.0}) {
                // An infinite x times a zero in a plane's normal gives NaN, and every comparison
                // with NaN is false, so the expected bits would mean nothing. The y and z values
                // are all finite.
                if (!std::isfinite(x)) {
                    continue;
                }
                const Vector3 p(x, y, z);
                const unsigned inside = ViewVolume::InsideMask(x, y, z);
                const unsigned outside = ViewVolume::OutsideMask(x, y, z);
                for (int k = 0; k < ViewVolume::kPlaneCount; ++k) {
                    const ViewVolume::Plane& plane = ViewVolume::kPlanes[k];
                    const double d = Vector3(plane.nx, plane.ny, plane.nz).dot(p);
                    // The two masks are not complements: where d equals tol exactly, both
                    // comparisons hold and bit k is set in both.
                    EXPECT_EQ((inside >> k) & 1u, plane.tol >= d ? 1u : 0u) << x << " plane " << k;
                    EXPECT_EQ((outside >> k) & 1u, plane.tol <= d ? 1u : 0u) << x << " plane " << k;
                }
            }
        }
    }
}

} // namespace
