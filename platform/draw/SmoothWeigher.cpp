#include "platform/draw/SmoothWeigher.h"

#include "platform/draw/PixelMix.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

std::int64_t Abs(std::int64_t v) {
    return v < 0 ? -v : v;
}

} // namespace

SmoothWeigher::SmoothWeigher(const Segment& line, const Reach& self, bool uncut,
                             const Segment* before, const Segment* after, int width, Rgb32 color,
                             const RasterSurface& surface)
    : m_offset(RasterSurface::PenOffset(width)), m_self(self), m_previous(Neighbour(before)),
      m_next(Neighbour(after)),
      m_joints(line, uncut, m_previous ? before : nullptr, m_next ? after : nullptr, m_offset),
      m_reach(width * 0.5 + 0.5), m_color(color), m_surface(surface) {
    // A pixel farther than this paints nothing: its weight rounds to 0.
    const double paint = m_reach - 1.0 / 1024;
    m_paint2 = paint * paint;
}

[[gnu::always_inline]] inline void SmoothWeigher::OnePixel(Rgb32* row, std::int64_t x,
                                                           double py) const {
    const double px = static_cast<double>(x);
    const double d2 = m_self.Distance2(px, py);
    if (!(d2 < m_paint2)) {
        return;
    }
    // A pixel nearer to a neighbour of the polyline is the
    // neighbour's; at equal distances the later segment's.
    if ((m_previous && !m_joints.BeyondBefore(px, py) && m_previous->Distance2(px, py) < d2) ||
        (m_next && !m_joints.BeforeAfter(px, py) && m_next->Distance2(px, py) <= d2)) {
        return;
    }
    const double cover = std::min(m_reach - std::sqrt(d2), 1.0);
    const int weight = static_cast<int>(cover * 256.0 + 0.5);
    if (weight > 0) {
        row[x] = Mix(row[x], m_color, weight);
    }
}

#if defined(__SSE2__)

namespace {

// Reach::Distance2 in both lanes. std::clamp(v, 0, 1) is v < 0 ? 0 : 1 < v ?
// 1 : v, which is max(0, v) then min(1, v) with the constants first: maxpd
// and minpd hand back their second operand on NaN and on zeros of either
// sign, as the comparisons do. SSE2 has no fused multiply-add: every product
// and sum is rounded on its own, as in the scalar code; build no variant of
// this for a target with FMA without turning contraction off.
[[gnu::always_inline]] inline __m128d Distance2(const SmoothWeigher::Reach& r, __m128d px,
                                                __m128d py) {
    const __m128d dx = _mm_set1_pd(r.dx);
    const __m128d dy = _mm_set1_pd(r.dy);
    const __m128d ex0 = _mm_sub_pd(px, _mm_set1_pd(r.ax));
    const __m128d ey0 = _mm_sub_pd(py, _mm_set1_pd(r.ay));
    const __m128d along = _mm_add_pd(_mm_mul_pd(ex0, dx), _mm_mul_pd(ey0, dy));
    const __m128d t = _mm_min_pd(
        _mm_set1_pd(1.0), _mm_max_pd(_mm_setzero_pd(), _mm_mul_pd(along, _mm_set1_pd(r.invLen2))));
    const __m128d ex = _mm_sub_pd(px, _mm_add_pd(_mm_set1_pd(r.ax), _mm_mul_pd(t, dx)));
    const __m128d ey = _mm_sub_pd(py, _mm_add_pd(_mm_set1_pd(r.ay), _mm_mul_pd(t, dy)));
    return _mm_add_pd(_mm_mul_pd(ex, ex), _mm_mul_pd(ey, ey));
}

// (px - x) * u + (py - y) * v in both lanes.
[[gnu::always_inline]] inline __m128d Dot(__m128d px, __m128d py, double x, double y, double u,
                                          double v) {
    return _mm_add_pd(_mm_mul_pd(_mm_sub_pd(px, _mm_set1_pd(x)), _mm_set1_pd(u)),
                      _mm_mul_pd(_mm_sub_pd(py, _mm_set1_pd(y)), _mm_set1_pd(v)));
}

// Mix of two pixels, each by its own weight (the low two 32-bit lanes), with
// the channels in 16 bits: c * w + d * (256 - w) + 128 stays below 2^16.
[[gnu::always_inline]] inline __m128i MixTwo(__m128i dst, Rgb32 color, __m128i weights) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
    const __m128i d = _mm_unpacklo_epi8(dst, zero);
    __m128i w = _mm_packs_epi32(weights, weights);
    w = _mm_unpacklo_epi16(w, w);
    w = _mm_unpacklo_epi32(w, w); // the first pixel's weight in four lanes, then the second's
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(256), w);
    const __m128i sum = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(c, w), _mm_mullo_epi16(d, rest)), _mm_set1_epi16(128));
    const __m128i mixed = _mm_packus_epi16(_mm_srli_epi16(sum, 8), zero);
    return _mm_or_si128(mixed, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

} // namespace

[[gnu::always_inline]] inline void SmoothWeigher::Pixels(Rgb32* row, std::int64_t x, double py,
                                                         bool both) const {
    const double left = static_cast<double>(x);
    const __m128d px = _mm_set_pd(static_cast<double>(x + 1), left);
    const __m128d pys = _mm_set1_pd(py);
    const __m128d d2 = Distance2(m_self, px, pys);
    __m128d taken = _mm_setzero_pd();
    if (m_previous) {
        __m128d nearer = _mm_cmplt_pd(Distance2(*m_previous, px, pys), d2);
        if (m_joints.m_before) {
            const JointTest& j = m_joints;
            const __m128d beyond = _mm_cmpgt_pd(
                Dot(px, pys, j.m_ax, j.m_ay, j.m_beforeX, j.m_beforeY), _mm_setzero_pd());
            nearer = _mm_andnot_pd(beyond, nearer);
        }
        taken = nearer;
    }
    if (m_next) {
        __m128d nearer = _mm_cmple_pd(Distance2(*m_next, px, pys), d2);
        if (m_joints.m_after) {
            const JointTest& j = m_joints;
            const __m128d before = _mm_and_pd(
                _mm_cmplt_pd(Dot(px, pys, j.m_bx, j.m_by, j.m_afterX, j.m_afterY),
                             _mm_setzero_pd()),
                _mm_cmplt_pd(Dot(px, pys, j.m_ax, j.m_ay, j.m_dx, j.m_dy), _mm_set1_pd(j.m_len2)));
            nearer = _mm_andnot_pd(before, nearer);
        }
        taken = _mm_or_pd(taken, nearer);
    }
    const __m128d keep = _mm_andnot_pd(taken, _mm_cmplt_pd(d2, _mm_set1_pd(m_paint2)));
    // std::min(a, 1.0) is 1.0 < a ? 1.0 : a, minpd with 1.0 first.
    const __m128d cover =
        _mm_min_pd(_mm_set1_pd(1.0), _mm_sub_pd(_mm_set1_pd(m_reach), _mm_sqrt_pd(d2)));
    __m128i weights =
        _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(cover, _mm_set1_pd(256.0)), _mm_set1_pd(0.5)));
    weights =
        _mm_and_si128(weights, _mm_shuffle_epi32(_mm_castpd_si128(keep), _MM_SHUFFLE(3, 3, 2, 0)));
    // Pixel x + 1 is only read and written when it is the row's.
    const __m128i write = _mm_and_si128(_mm_cmpgt_epi32(weights, _mm_setzero_si128()),
                                        both ? _mm_set1_epi32(-1) : _mm_cvtsi32_si128(-1));
    auto* const at = reinterpret_cast<__m128i*>(row + x);
    const __m128i dst = both ? _mm_loadl_epi64(at) : _mm_cvtsi32_si128(static_cast<int>(row[x]));
    const __m128i mixed = MixTwo(dst, m_color, weights);
    const __m128i out = _mm_or_si128(_mm_and_si128(write, mixed), _mm_andnot_si128(write, dst));
    if (both) {
        _mm_storel_epi64(at, out);
    } else {
        row[x] = static_cast<Rgb32>(_mm_cvtsi128_si32(out));
    }
}

#endif

void SmoothWeigher::operator()(std::int64_t y, std::int64_t first, std::int64_t last) const {
    Rgb32* const row = m_surface.Row(y);
    const double py = static_cast<double>(y);
    std::int64_t x = first;
#if defined(__SSE2__)
    for (; x <= last; x += 2) {
        Pixels(row, x, py, x < last);
    }
#endif
    for (; x <= last; ++x) {
        OnePixel(row, x, py);
    }
}

std::optional<SmoothWeigher::Reach> SmoothWeigher::Neighbour(const Segment* s) const {
    if (s == nullptr || (s->x0 == s->x1 && s->y0 == s->y1)) {
        return std::nullopt;
    }
    return Reach(At(s->x0), At(s->y0), At(s->x1), At(s->y1));
}

SmoothWeigher::JointTest::JointTest(const RasterSurface::Segment& line, bool uncut,
                                    const RasterSurface::Segment* before,
                                    const RasterSurface::Segment* after, double offset)
    : m_ax(static_cast<double>(line.x0) + offset), m_ay(static_cast<double>(line.y0) + offset),
      m_bx(static_cast<double>(line.x1) + offset), m_by(static_cast<double>(line.y1) + offset) {
    constexpr std::int64_t kExact = std::int64_t{1} << 24;
    const auto small = [](const RasterSurface::Segment& s) {
        return Abs(s.x0) < kExact && Abs(s.y0) < kExact && Abs(s.x1) < kExact && Abs(s.y1) < kExact;
    };
    if (!uncut || !small(line)) {
        return;
    }
    m_dx = m_bx - m_ax;
    m_dy = m_by - m_ay;
    m_len2 = m_dx * m_dx + m_dy * m_dy;
    if (before != nullptr && small(*before) && before->x1 == line.x0 && before->y1 == line.y0) {
        m_beforeX = static_cast<double>(line.x0 - before->x0);
        m_beforeY = static_cast<double>(line.y0 - before->y0);
        m_before = true;
    }
    if (after != nullptr && small(*after) && after->x0 == line.x1 && after->y0 == line.y1) {
        m_afterX = static_cast<double>(after->x1 - line.x1);
        m_afterY = static_cast<double>(after->y1 - line.y1);
        m_after = true;
    }
}
