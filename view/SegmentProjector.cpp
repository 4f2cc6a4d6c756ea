#include "view/SegmentProjector.h"

#include "math/Vector2.h"
#include "scene/Wireframe.h"
#include "view/Camera.h"
#include "view/PixelPolylines.h"
#include "view/ViewVolume.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

SegmentProjector::SegmentProjector(const Camera& camera, const Matrix4& m) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m_m[r][c] = m[r][c];
            m_pairMatrix[r][c][0] = m_m[r][c];
            m_pairMatrix[r][c][1] = m_m[r][c];
        }
        m_fromZero = m_fromZero || (m_m[r][3] == 0.0 && std::signbit(m_m[r][3]));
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

// Trap: the two-point road below must give every bit of the one-point road.
// It does the same IEEE operations on the same values in the same order, two
// points in a register, but for a leading +0.0 it leaves out where that
// changes no sum (RowOfPair); SSE2 has no fused multiply-add, so no product
// and sum can be contracted into one rounding. Build no variant of it for a target
// with FMA without turning contraction off.
void SegmentProjector::ProjectPoints(int from, int to) {
    int k = from;
#if defined(__SSE2__)
    k = ProjectPairs(from, to);
#endif
    for (; k < to; ++k) {
        ProjectPoint(k);
        Classify(k);
    }
}

void SegmentProjector::ProjectPoint(int k) {
    const double(&m)[4][4] = m_m;
    const double px = m_points[k].x();
    const double py = m_points[k].y();
    const double pz = m_points[k].z();
    // Matrix * Vector4(p, 1): each row's sum starts at 0.0 and adds its terms
    // in index order. The 0.0 is no idle term: it turns a sum of -0 into +0.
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

void SegmentProjector::Classify(int k) {
    const double x = m_x[k];
    const double y = m_y[k];
    const double z = m_z[k];
    if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(z))) {
        m_inside[k] = kNotFinite;
        m_outside[k] = 0;
        return;
    }
    m_inside[k] = ViewVolume::InsideMask(x, y, z);
    m_outside[k] = ViewVolume::OutsideMask(x, y, z);
    if (m_inside[k] == ViewVolume::kAllPlanes) {
        m_pixel[k] = ToPixel(x, y);
    }
}

#if defined(__SSE2__)
namespace {

// Row m of Matrix * Vector4(p, 1) for two points: the terms in index order,
// m[3] * 1.0 being m[3] itself; from +0.0 when FromZero, as ProjectPoint.
//
// Without it the sum is the same, bit for bit, when m[3] is not -0: a
// leading +0.0 changes a partial sum only from -0 to +0, and a zero partial
// sum plus a term that is no zero is that term either way, so the partial
// sums are equal or both zeros; at the end, a zero plus m[3] is m[3] when m[3]
// is no zero, and +0 for either zero when m[3] is +0 (IEEE round to nearest).
template <bool FromZero>
__m128d RowOfPair(const double (&m)[4][2], __m128d px, __m128d py, __m128d pz) {
    __m128d sum = _mm_mul_pd(_mm_load_pd(m[0]), px);
    if constexpr (FromZero) {
        sum = _mm_add_pd(_mm_setzero_pd(), sum);
    }
    sum = _mm_add_pd(sum, _mm_mul_pd(_mm_load_pd(m[1]), py));
    sum = _mm_add_pd(sum, _mm_mul_pd(_mm_load_pd(m[2]), pz));
    return _mm_add_pd(sum, _mm_load_pd(m[3]));
}

// Both points strictly inside every plane: inside all of them, on or outside
// none, and finite (NaN fails every comparison, infinity this one).
bool PairStrictlyInside(__m128d x, __m128d y, __m128d z) {
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d tol = _mm_set1_pd(ViewVolume::kTol);
    const __m128d strict = _mm_and_pd(_mm_and_pd(_mm_cmplt_pd(_mm_andnot_pd(sign, x), tol),
                                                 _mm_cmplt_pd(_mm_andnot_pd(sign, y), tol)),
                                      _mm_and_pd(_mm_cmplt_pd(z, _mm_set1_pd(ViewVolume::kNearTol)),
                                                 _mm_cmplt_pd(_mm_xor_pd(sign, z), tol)));
    return _mm_movemask_pd(strict) == 3;
}

} // namespace

int SegmentProjector::ProjectPairs(int from, int to) {
    return m_fromZero ? ProjectPairsFrom<true>(from, to) : ProjectPairsFrom<false>(from, to);
}

template <bool FromZero>
int SegmentProjector::ProjectPairsFrom(int from, int to) {
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d half = _mm_set1_pd(0.5);
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d scaleX = _mm_set1_pd(m_scaleX);
    const __m128d scaleY = _mm_set1_pd(m_scaleY);
    const __m128d originX = _mm_set1_pd(m_originX);
    const __m128d originY = _mm_set1_pd(m_originY);
    const __m128i outOfRange = _mm_set1_epi32(std::numeric_limits<LONG>::min());
    int k = from;
    for (; k + 1 < to; k += 2) {
        const Vector3& p0 = m_points[k];
        const Vector3& p1 = m_points[k + 1];
        const __m128d px = _mm_set_pd(p1.x(), p0.x());
        const __m128d py = _mm_set_pd(p1.y(), p0.y());
        const __m128d pz = _mm_set_pd(p1.z(), p0.z());
        const __m128d w = _mm_andnot_pd(sign, RowOfPair<FromZero>(m_pairMatrix[3], px, py, pz));
        const __m128d x = _mm_div_pd(RowOfPair<FromZero>(m_pairMatrix[0], px, py, pz), w);
        const __m128d y = _mm_div_pd(RowOfPair<FromZero>(m_pairMatrix[1], px, py, pz), w);
        const __m128d z = _mm_div_pd(RowOfPair<FromZero>(m_pairMatrix[2], px, py, pz), w);
        _mm_storeu_pd(m_x + k, x);
        _mm_storeu_pd(m_y + k, y);
        _mm_storeu_pd(m_z + k, z);
    }
    // Apart from the arithmetic above, whose pairs then follow each other
    // without a branch between them.
    const int end = k;
    for (k = from; k < end; k += 2) {
        const __m128d x = _mm_loadu_pd(m_x + k);
        const __m128d y = _mm_loadu_pd(m_y + k);
        const __m128d z = _mm_loadu_pd(m_z + k);
        if (!PairStrictlyInside(x, y, z)) {
            Classify(k);
            Classify(k + 1);
            continue;
        }
        m_inside[k] = m_inside[k + 1] = ViewVolume::kAllPlanes;
        m_outside[k] = m_outside[k + 1] = 0;
        // ToPixel's operations. The truncation gives INT_MIN where the value
        // is out of range; toPointCoordinate clamps, so such a pixel is redone.
        const __m128d ux = _mm_mul_pd(_mm_add_pd(x, one), half);
        const __m128d uy = _mm_mul_pd(_mm_add_pd(_mm_xor_pd(sign, y), one), half);
        const __m128d vx = _mm_add_pd(_mm_mul_pd(ux, scaleX), originX);
        const __m128d vy = _mm_add_pd(_mm_mul_pd(uy, scaleY), originY);
        const __m128i pixels = _mm_unpacklo_epi32(_mm_cvttpd_epi32(_mm_add_pd(vx, half)),
                                                  _mm_cvttpd_epi32(_mm_add_pd(vy, half)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(m_pixel + k), pixels);
        const int range = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(pixels, outOfRange)));
        if ((range & 3) != 0) [[unlikely]] {
            m_pixel[k] = ToPixel(m_x[k], m_y[k]);
        }
        if ((range & 12) != 0) [[unlikely]] {
            m_pixel[k + 1] = ToPixel(m_x[k + 1], m_y[k + 1]);
        }
    }
    return k;
}
#endif

std::vector<SegmentProjector::Projected> SegmentProjector::Inspect(const Vector3* points,
                                                                   int count) {
    count = std::clamp(count, 0, kBlock + 1);
    std::copy(points, points + count, m_points);
    ProjectPoints(0, count);
    std::vector<Projected> out;
    for (int k = 0; k < count; ++k) {
        const bool inside = m_inside[k] == ViewVolume::kAllPlanes;
        out.push_back({Vector3(m_x[k], m_y[k], m_z[k]), m_inside[k], m_outside[k],
                       inside ? m_pixel[k] : CPoint()});
    }
    return out;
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

int SegmentProjector::InsideRunEnd(int k, int segments) const {
    int end = k;
    while (end < segments && m_inside[end + 1] == ViewVolume::kAllPlanes) {
        ++end;
    }
    return end;
}

int SegmentProjector::SettledRunEnd(int k, int segments) const {
    // The segments AddSegment would test at their ends only, both agreeing.
    int end = k;
    while (end < segments && m_inside[end + 1] == ViewVolume::kAllPlanes &&
           m_state[end + 1] == m_state[k] &&
           m_hiddenLines->IsShortStep(m_x[end + 1] - m_x[end], m_y[end + 1] - m_y[end])) {
        ++end;
    }
    return end;
}

void SegmentProjector::AddSegment(int k, int i, int j, PixelPolylines& out,
                                  PixelPolylines* hidden) {
    const unsigned ia = m_inside[k];
    const unsigned ib = m_inside[k + 1];
    const unsigned both = ia & ib;
    if (both == ViewVolume::kAllPlanes) {
        if (m_hiddenLines != nullptr && m_state[k] == m_state[k + 1] &&
            m_hiddenLines->IsShortStep(m_x[k + 1] - m_x[k], m_y[k + 1] - m_y[k])) {
            // Tested at its ends only, and both agree: the segment whole.
            PixelPolylines* to = m_state[k] != 0 ? hidden : &out;
            if (to != nullptr) {
                to->AddLine(m_pixel[k], m_pixel[k + 1]);
            }
            return;
        }
        if (m_hiddenLines != nullptr) {
            AddSplit(k, i, j, Vector3(m_x[k], m_y[k], m_z[k]),
                     Vector3(m_x[k + 1], m_y[k + 1], m_z[k + 1]), out, hidden);
            return;
        }
        out.AddLine(m_pixel[k], m_pixel[k + 1]);
        return;
    }
    // DrawSegment draws nothing for an end that is not finite.
    if (((ia | ib) & kNotFinite) != 0) {
        return;
    }
    // Up to the first plane that does not hold both ends, the cuts
    // change nothing; there, two ends outside or on it are dropped.
    const unsigned open = ~both & ViewVolume::kAllPlanes;
    const unsigned plane = open & (0u - open);
    if ((m_outside[k] & m_outside[k + 1] & plane) != 0) {
        return;
    }
    Vector3 p(m_x[k], m_y[k], m_z[k]);
    Vector3 q(m_x[k + 1], m_y[k + 1], m_z[k + 1]);
    if (!ViewVolume::Clip(p, q)) {
        return;
    }
    if (m_hiddenLines != nullptr) {
        AddSplit(k, i, j, p, q, out, hidden);
        return;
    }
    out.AddLine(ToPixel(p.x(), p.y()), ToPixel(q.x(), q.y()));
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
            // Segments k .. end - 1 with every end inside every plane (with
            // hidden lines also short and all of one state), in one go.
            if (m_inside[k] == ViewVolume::kAllPlanes) {
                const int end = m_hiddenLines == nullptr ? InsideRunEnd(k, segments)
                                                         : SettledRunEnd(k, segments);
                if (end > k) {
                    PixelPolylines* to =
                        m_hiddenLines == nullptr || m_state[k] == 0 ? &out : hidden;
                    if (to != nullptr) {
                        to->AddPath(m_pixel + k, static_cast<std::size_t>(end - k) + 1);
                    }
                    k = end - 1;
                    continue;
                }
            }
            AddSegment(k, i, start + k, out, hidden);
        }
        done += segments;
    }
}
