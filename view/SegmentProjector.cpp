#include "view/SegmentProjector.h"

#include "scene/Wireframe.h"
#include "view/Camera.h"
#include "view/PixelPolylines.h"
#include "view/ViewVolume.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Vector2::toPoint for one coordinate: plus 0.5, truncated toward zero, a NaN
// to 0 and the rest clamped to the 32-bit range.
LONG TruncateHalfUp(double v) {
    const double t = v + 0.5;
    if (std::isnan(t)) {
        return 0;
    }
    constexpr double lo = std::numeric_limits<LONG>::min();
    constexpr double hi = std::numeric_limits<LONG>::max();
    if (t <= lo) {
        return std::numeric_limits<LONG>::min();
    }
    if (t >= hi) {
        return std::numeric_limits<LONG>::max();
    }
    return static_cast<LONG>(t);
}

} // namespace

SegmentProjector::SegmentProjector(const Camera& camera, const Matrix4& m) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m_m[r][c] = m[r][c];
        }
    }
    // Camera::ToPixel's values, as it forms them.
    const CRect& v = camera.GetViewport();
    const double width = v.right - v.left;
    const double height = v.bottom - v.top;
    m_scaleX = width - 1;
    m_scaleY = height - 1;
    m_originX = v.left;
    m_originY = v.top;
}

CPoint SegmentProjector::ToPixel(double x, double y) const {
    const double ux = (x + 1) * 0.5;
    const double uy = (-y + 1) * 0.5;
    return {TruncateHalfUp(ux * m_scaleX + m_originX), TruncateHalfUp(uy * m_scaleY + m_originY)};
}

void SegmentProjector::ProjectPoint(const Vector3& p, Projected& out) const {
    // Matrix * Vector4(p, 1): each row's sum starts at 0.0 and adds its terms
    // in index order. The 0.0 is no idle term: it turns a sum of -0 into +0.
    double h[4];
    for (int r = 0; r < 4; ++r) {
        const double* row = m_m[r];
        double sum = 0.0;
        sum += row[0] * p.x();
        sum += row[1] * p.y();
        sum += row[2] * p.z();
        sum += row[3] * 1.0;
        h[r] = sum;
    }
    const double w = std::fabs(h[3]);
    out.x = h[0] / w;
    out.y = h[1] / w;
    out.z = h[2] / w;
    out.finite = std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
    if (!out.finite) {
        out.inside = 0;
        out.outside = 0;
        return;
    }
    out.inside = ViewVolume::InsideMask(out.x, out.y, out.z);
    out.outside = ViewVolume::OutsideMask(out.x, out.y, out.z);
    if (out.inside == ViewVolume::kAllPlanes) {
        out.pixel = ToPixel(out.x, out.y);
    }
}

void SegmentProjector::Project(const Wireframe& w, int i, int first, int count,
                               PixelPolylines& out) {
    int done = 0;
    bool haveStart = false;
    while (done < count) {
        const int segments = std::min(kBlock, count - done);
        const int start = first + done;
        // The first point of this block is the last of the one before.
        if (haveStart) {
            m_projected[0] = m_projected[kBlock]; // blocks before the last are whole
            w.GetPoints(i, start + 1, segments, m_points + 1);
        } else {
            w.GetPoints(i, start, segments + 1, m_points);
            ProjectPoint(m_points[0], m_projected[0]);
            haveStart = true;
        }
        for (int k = 1; k <= segments; ++k) {
            ProjectPoint(m_points[k], m_projected[k]);
        }
        for (int k = 0; k < segments; ++k) {
            const Projected& a = m_projected[k];
            const Projected& b = m_projected[k + 1];
            // DrawSegment draws nothing for an end that is not finite.
            if (!a.finite || !b.finite) {
                continue;
            }
            const unsigned both = a.inside & b.inside;
            if (both == ViewVolume::kAllPlanes) {
                out.AddLine(a.pixel, b.pixel);
                continue;
            }
            // Up to the first plane that does not hold both ends, the cuts
            // change nothing; there, two ends outside or on it are dropped.
            const unsigned open = ~both & ViewVolume::kAllPlanes;
            const unsigned plane = open & (0u - open);
            if ((a.outside & b.outside & plane) != 0) {
                continue;
            }
            Vector3 p(a.x, a.y, a.z);
            Vector3 q(b.x, b.y, b.z);
            if (ViewVolume::Clip(p, q)) {
                out.AddLine(ToPixel(p.x(), p.y()), ToPixel(q.x(), q.y()));
            }
        }
        done += segments;
    }
}
