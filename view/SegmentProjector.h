#pragma once

#include "math/Matrix4.h"
#include "math/Vector3.h"
#include "platform/core/AfxTypes.h"
#include "platform/core/CPoint.h"

class Camera;
class PixelPolylines;
class Wireframe;

// The fast road from a wireframe's polylines to pixel lines: each point is
// fetched in batches, multiplied by the wireframe's whole matrix and divided
// by |w| once, even though it ends two segments, and its place against the
// six planes of the view volume is noted once. A segment with both ends inside
// every plane is drawn without a cut; one whose first plane that does not hold
// both ends holds neither is dropped, as the clipping would drop it there; the
// rest go through the cuts in their order. The pixels are those of
// COskeltView::DrawSegment for the same ends, bit for bit: the same operations
// on the same values.
class SegmentProjector {
public:
    // m: the camera's scene matrix times the wireframe's transform.
    SegmentProjector(const Camera& camera, const Matrix4& m);

    // Segments first .. first + count - 1 of polyline i of w, segment k joining
    // points k and k + 1, as pixel lines appended to out.
    void Project(const Wireframe& w, int i, int first, int count, PixelPolylines& out);

private:
    static constexpr int kBlock = 256;

    struct Projected {
        double x, y, z;   // normalized coordinates
        unsigned inside;  // ViewVolume::InsideMask; 0 for a point that is not finite
        unsigned outside; // ViewVolume::OutsideMask
        bool finite;
        CPoint pixel; // set only when inside every plane
    };

    void ProjectPoint(const Vector3& p, Projected& out) const;
    CPoint ToPixel(double x, double y) const;

    double m_m[4][4];
    double m_scaleX, m_scaleY, m_originX, m_originY;
    Vector3 m_points[kBlock + 1];
    Projected m_projected[kBlock + 1];
};
