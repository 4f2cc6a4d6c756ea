#pragma once

#include "math/Vector3.h"

#include <cstddef>

class Wireframe;

// The axis-aligned bounds of wireframe points in world coordinates: each
// point (x, y, z, 1) is multiplied by its object's transform and divided by
// the fourth component. The comparisons are the loader's own: a coordinate
// becomes the minimum unless it is greater than it, the maximum unless it is
// less than it. That is why a point that is not finite must stop the pass
// instead of entering it: a NaN would become the minimum and be replaced by
// the next point, leaving finite and wrong bounds.
class SceneBounds {
public:
    // Adds every point of w. Returns false at the first point with a
    // coordinate that is not finite, leaving its indices in polyline and point
    // and the bounds as they were before that point.
    bool Add(const Wireframe& w, int& polyline, int& point);

    // Adds every point of w as Add would, from the few points in extremes,
    // when w's transform moves and scales each coordinate on its own (affine,
    // finite, nothing off the diagonal of its first three rows and columns):
    // the caller promises that every point of w is finite and that, for each
    // coordinate, the points of w where it is smallest and where it is
    // largest are among extremes (Quadric::GetExtremePoints). A transformed
    // coordinate then follows the order of the coordinate, so the bounds of
    // extremes have the values of Add's; and they have its bits, as no point
    // comes out as -0 that a +0 could tie with: each coordinate is a sum
    // started from +0, and a sum is -0 only when both its terms are. False,
    // leaving the bounds as they were, when the transform is another one or
    // a transformed extreme is not finite.
    bool AddExtremes(const Wireframe& w, const Vector3* extremes, std::size_t count);

    // Adds the points other was given as if they followed this one's: the
    // result is the one pass over all the points, to the bit. The pass keeps
    // the last of the smallest (and of the largest) coordinates it met, and
    // so does the merge when other's come after this one's; a -0 and a 0
    // therefore come out as they would.
    void Merge(const SceneBounds& other);

    // True until a point has been added.
    bool IsEmpty() const { return m_empty; }
    const Vector3& GetMin() const { return m_min; }
    const Vector3& GetMax() const { return m_max; }

private:
    Vector3 m_min{1.7976931348623157e308, 1.7976931348623157e308, 1.7976931348623157e308};
    Vector3 m_max{-1.7976931348623157e308, -1.7976931348623157e308, -1.7976931348623157e308};
    bool m_empty = true;
};
