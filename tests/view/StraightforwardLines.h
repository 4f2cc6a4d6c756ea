#pragma once

// The straightforward road from wireframes to pixel lines, without Qt, for
// holding the fast one against: every segment's ends fetched with GetPoint,
// multiplied and divided by |w| afresh, cut by the six planes in order and
// mapped to pixels. The fast road must give the same lines in the same order
// (lines from a pixel to itself, which paint nothing, left out), which is
// what makes its pictures the same bit for bit.

#include "math/Vector4.h"
#include "scene/Wireframe.h"
#include "view/Camera.h"
#include "view/ClipSegmentToPlane.h"
#include "view/PixelPolylines.h"
#include "view/SegmentProjector.h"
#include "view/ViewVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <ostream>
#include <vector>

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct PixelLine {
    CPoint from, to;
    bool operator==(const PixelLine&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const PixelLine& l) {
    return os << "(" << l.from.x << "," << l.from.y << ")-(" << l.to.x << "," << l.to.y << ")";
}

using Lines = std::vector<PixelLine>;

// The straightforward lines of one wireframe under matrix m.
inline Lines Straightforward(const Camera& camera, const Wireframe& w, const Matrix4& m) {
    Lines lines;
    const auto normalize = [&](const Vector3& p) {
        const Vector4 h = m * Vector4(p, 1);
        return Vector3(Vector3(h.x(), h.y(), h.z()) / std::fabs(h.w()));
    };
    const auto finite = [](const Vector3& v) {
        return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
    };
    for (int j = 0; j < w.GetPolylineCount(); ++j) {
        for (int k = 0; k < w.GetPointCount(j) - 1; ++k) {
            Vector3 a = normalize(w.GetPoint(j, k));
            Vector3 b = normalize(w.GetPoint(j, k + 1));
            if (!finite(a) || !finite(b)) {
                continue;
            }
            bool kept = true;
            for (const ViewVolume::Plane& plane : ViewVolume::kPlanes) {
                if (!ClipSegmentToPlane(a, b, Vector3(plane.nx, plane.ny, plane.nz), plane.tol)) {
                    kept = false;
                    break;
                }
            }
            const PixelLine line{camera.ToPixel(a), camera.ToPixel(b)};
            if (kept && !(line.from == line.to)) {
                lines.push_back(line);
            }
        }
    }
    return lines;
}

inline void Append(const PixelPolylines& polylines, Lines& lines) {
    const std::vector<CPoint>& points = polylines.GetPoints();
    std::size_t at = 0;
    for (DWORD count : polylines.GetCounts()) {
        EXPECT_GE(count, 2u);
        for (DWORD n = 1; n < count; ++n) {
            lines.push_back({points[at + n - 1], points[at + n]});
        }
        at += count;
    }
}

inline Lines Fast(const Camera& camera, const Wireframe& w, const Matrix4& m) {
    SegmentProjector projector(camera, m);
    PixelPolylines out;
    for (int j = 0; j < w.GetPolylineCount(); ++j) {
        const int segments = w.GetPointCount(j) - 1;
        if (segments > 0) {
            projector.Project(w, j, 0, segments, out);
        }
    }
    Lines lines;
    Append(out, lines);
    return lines;
}

// A camera of a small viewport for a scene of extent (2, 2, 2).
inline Camera SmallCamera() {
    Camera camera;
    camera.SetViewport(Camera::ComputeViewport(CSize(97, 71)));
    camera.Initialize(Vector3(2, 2, 2));
    return camera;
}

// Coordinates on and around the planes and the tolerances, zeros of both
// signs and values that are not finite.
inline const double kEdgeValues[] = {-1.5,
                                     -1.000001,
                                     std::nextafter(-1.000001, 0.0),
                                     std::nextafter(-1.000001, -2.0),
                                     -1,
                                     -0.5,
                                     -0.0,
                                     0.0,
                                     0.000001,
                                     std::nextafter(0.000001, 1.0),
                                     std::nextafter(0.000001, -1.0),
                                     0.25,
                                     1,
                                     1.000001,
                                     std::nextafter(1.000001, 2.0),
                                     std::nextafter(1.000001, 0.0),
                                     3,
                                     1e300,
                                     kInf,
                                     -kInf,
                                     kNaN};
