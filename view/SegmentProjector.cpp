#include "view/SegmentProjector.h"

#include "math/Vector2.h"
#include "scene/Wireframe.h"
#include "view/Camera.h"
#include "view/PixelPolylines.h"
#include "view/ViewVolume.h"

#include <algorithm>
#include <cmath>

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
    return {toPointCoordinate(ux * m_scaleX + m_originX),
            toPointCoordinate(uy * m_scaleY + m_originY)};
}

void SegmentProjector::ProjectPoints(int from, int to) {
    const double(&m)[4][4] = m_m;
    for (int k = from; k < to; ++k) {
        const double px = m_points[k].x();
        const double py = m_points[k].y();
        const double pz = m_points[k].z();
        // Matrix * Vector4(p, 1): each row's sum starts at 0.0 and adds its
        // terms in index order. The 0.0 is no idle term: it turns a sum of -0
        // into +0.
        double h[4];
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            sum += m[r][0] * px;
            sum += m[r][1] * py;
            sum += m[r][2] * pz;
            sum += m[r][3] * 1.0;
            h[r] = sum;
        }
        const double w = std::fabs(h[3]);
        m_x[k] = h[0] / w;
        m_y[k] = h[1] / w;
        m_z[k] = h[2] / w;
    }
    for (int k = from; k < to; ++k) {
        const double x = m_x[k];
        const double y = m_y[k];
        const double z = m_z[k];
        if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(z))) {
            m_inside[k] = kNotFinite;
            m_outside[k] = 0;
            continue;
        }
        m_inside[k] = ViewVolume::InsideMask(x, y, z);
        m_outside[k] = ViewVolume::OutsideMask(x, y, z);
        if (m_inside[k] == ViewVolume::kAllPlanes) {
            m_pixel[k] = ToPixel(x, y);
        }
    }
}

void SegmentProjector::CarryLastPoint() {
    m_points[0] = m_points[kBlock];
    m_x[0] = m_x[kBlock];
    m_y[0] = m_y[kBlock];
    m_z[0] = m_z[kBlock];
    m_inside[0] = m_inside[kBlock];
    m_outside[0] = m_outside[kBlock];
    m_pixel[0] = m_pixel[kBlock];
    m_normals[0] = m_normals[kBlock];
    m_state[0] = m_state[kBlock];
}

void SegmentProjector::PrepareStates(int i, int first, int from, int to) {
    if (!m_hiddenLines->GetNormals(m_item, i, first + from, to - from, m_normals + from)) {
        std::fill(m_normals + from, m_normals + to, Vector3(0, 0, 0));
    }
    std::fill(m_state + from, m_state + to, static_cast<signed char>(-1));
    // Runs without a point in the view volume are left to StateOf.
    for (int run = from; run < to; run += HiddenLines::kRun) {
        const int end = std::min(run + HiddenLines::kRun, to);
        if (std::any_of(m_inside + run, m_inside + end,
                        [](unsigned inside) { return inside == ViewVolume::kAllPlanes; })) {
            m_hiddenLines->PointStates(m_item, end - run, m_points + run, m_normals + run,
                                       m_state + run);
        }
    }
}

int SegmentProjector::StateOf(int k) {
    if (m_state[k] < 0) {
        m_state[k] = m_hiddenLines->IsPointHidden(m_item, m_points[k], m_normals[k]) ? 1 : 0;
    }
    return m_state[k];
}

void SegmentProjector::AddSplit(int k, int i, int j, const Vector3& p, const Vector3& q,
                                PixelPolylines& out, PixelPolylines* hidden) {
    const bool atA = p.x() == m_x[k] && p.y() == m_y[k] && p.z() == m_z[k];
    const bool atB = q.x() == m_x[k + 1] && q.y() == m_y[k + 1] && q.z() == m_z[k + 1];
    const int stateA = atA ? StateOf(k) : -1;
    const int stateB = atB ? StateOf(k + 1) : -1;
    if (atA && atB && stateA == stateB && m_hiddenLines->IsShort(p, q)) {
        // Tested at its ends only, and both agree: the segment whole.
        PixelPolylines* to = stateA != 0 ? hidden : &out;
        if (to != nullptr) {
            const bool whole = (m_inside[k] & m_inside[k + 1]) == ViewVolume::kAllPlanes;
            to->AddLine(whole ? m_pixel[k] : ToPixel(p.x(), p.y()),
                        whole ? m_pixel[k + 1] : ToPixel(q.x(), q.y()));
        }
        return;
    }
    const int facing = atA && atB
                           ? m_hiddenLines->SettledFacing(m_item, m_points[k], m_points[k + 1],
                                                          m_normals[k], m_normals[k + 1])
                           : -1;
    if (facing == 1) {
        // Its own surface turns away all along.
        if (hidden != nullptr) {
            hidden->AddLine(ToPixel(p.x(), p.y()), ToPixel(q.x(), q.y()));
        }
        return;
    }
    m_hiddenLines->Split(m_item, i, j, m_points[k], m_points[k + 1], p, q, stateA, stateB, m_pieces,
                         facing == 0);
    for (const HiddenLines::Piece& piece : m_pieces) {
        PixelPolylines* to = piece.hidden ? hidden : &out;
        if (to == nullptr) {
            continue;
        }
        const Vector3 from = lerp(p, q, piece.from);
        const Vector3 end = lerp(p, q, piece.to);
        to->AddLine(ToPixel(from.x(), from.y()), ToPixel(end.x(), end.y()));
    }
}

void SegmentProjector::Project(const Wireframe& w, int i, int first, int count, PixelPolylines& out,
                               PixelPolylines* hidden) {
    int done = 0;
    bool haveStart = false;
    while (done < count) {
        const int segments = std::min(kBlock, count - done);
        const int start = first + done;
        if (haveStart) {
            // Blocks before the last are whole: the first point of this one
            // is the last of the one before.
            CarryLastPoint();
            w.GetPoints(i, start + 1, segments, m_points + 1);
            ProjectPoints(1, segments + 1);
            if (m_hiddenLines != nullptr) {
                PrepareStates(i, start, 1, segments + 1);
            }
        } else {
            w.GetPoints(i, start, segments + 1, m_points);
            ProjectPoints(0, segments + 1);
            if (m_hiddenLines != nullptr) {
                PrepareStates(i, start, 0, segments + 1);
            }
            haveStart = true;
        }
        for (int k = 0; k < segments; ++k) {
            const unsigned ia = m_inside[k];
            const unsigned ib = m_inside[k + 1];
            const unsigned both = ia & ib;
            if (both == ViewVolume::kAllPlanes) {
                if (m_hiddenLines != nullptr && m_state[k] == m_state[k + 1] &&
                    m_hiddenLines->IsShort(Vector3(m_x[k], m_y[k], 0),
                                           Vector3(m_x[k + 1], m_y[k + 1], 0))) {
                    // Tested at its ends only, and both agree: the segment whole.
                    PixelPolylines* to = m_state[k] != 0 ? hidden : &out;
                    if (to != nullptr) {
                        to->AddLine(m_pixel[k], m_pixel[k + 1]);
                    }
                    continue;
                }
                if (m_hiddenLines != nullptr) {
                    AddSplit(k, i, start + k, Vector3(m_x[k], m_y[k], m_z[k]),
                             Vector3(m_x[k + 1], m_y[k + 1], m_z[k + 1]), out, hidden);
                    continue;
                }
                out.AddLine(m_pixel[k], m_pixel[k + 1]);
                continue;
            }
            // DrawSegment draws nothing for an end that is not finite.
            if (((ia | ib) & kNotFinite) != 0) {
                continue;
            }
            // Up to the first plane that does not hold both ends, the cuts
            // change nothing; there, two ends outside or on it are dropped.
            const unsigned open = ~both & ViewVolume::kAllPlanes;
            const unsigned plane = open & (0u - open);
            if ((m_outside[k] & m_outside[k + 1] & plane) != 0) {
                continue;
            }
            Vector3 p(m_x[k], m_y[k], m_z[k]);
            Vector3 q(m_x[k + 1], m_y[k + 1], m_z[k + 1]);
            if (!ViewVolume::Clip(p, q)) {
                continue;
            }
            if (m_hiddenLines != nullptr) {
                AddSplit(k, i, start + k, p, q, out, hidden);
                continue;
            }
            out.AddLine(ToPixel(p.x(), p.y()), ToPixel(q.x(), q.y()));
        }
        done += segments;
    }
}
