#include "view/PointRun.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// The x, y and z of two points, each in a register.
void LoadPair(const Vector3& a, const Vector3& b, __m128d (&v)[3]) {
    v[0] = _mm_set_pd(b.x(), a.x());
    v[1] = _mm_set_pd(b.y(), a.y());
    v[2] = _mm_set_pd(b.z(), a.z());
}

__m128d Dot(const __m128d (&a)[3], const __m128d (&b)[3]) {
    return _mm_add_pd(_mm_add_pd(_mm_mul_pd(a[0], b[0]), _mm_mul_pd(a[1], b[1])),
                      _mm_mul_pd(a[2], b[2]));
}

// A row of the map to camera space, for two points at a time:
// m0 x + m1 y + m2 z + m3 in that order.
struct Row {
    explicit Row(const double (&m)[4])
        : m0(_mm_set1_pd(m[0])), m1(_mm_set1_pd(m[1])), m2(_mm_set1_pd(m[2])),
          m3(_mm_set1_pd(m[3])) {}
    __m128d Of(const __m128d (&p)[3]) const {
        return _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(m0, p[0]), _mm_mul_pd(m1, p[1])),
                                     _mm_mul_pd(m2, p[2])),
                          m3);
    }
    __m128d m0, m1, m2, m3;
};

// The least of both lanes of lo and the greatest of hi's.
void Lowest(__m128d lo, __m128d hi, double& low, double& high) {
    double l[2];
    double h[2];
    _mm_storeu_pd(l, lo);
    _mm_storeu_pd(h, hi);
    low = std::min(l[0], l[1]);
    high = std::max(h[0], h[1]);
}
#endif

} // namespace

// Trap: the two-point road must give every bit of the one-point road: the
// same IEEE operations on the same values in the same order (SSE2 has no
// fused multiply-add to contract them). Only the box may differ, about a
// point that is not a number, which nothing decides by.
void PointRun::Load(int count_, const Vector3* points, const Vector3* normals,
                    const double (&cameraFrom)[3][4], const FacingRule* rule) {
    count = std::clamp(count_, 1, kSize);
#if defined(__SSE2__)
    LoadTwoAtATime(points, normals, cameraFrom, rule);
#else
    LoadOneAtATime(points, normals, cameraFrom, rule);
#endif
}

#if defined(__SSE2__)
void PointRun::LoadTwoAtATime(const Vector3* points, const Vector3* normals,
                              const double (&cameraFrom)[3][4], const FacingRule* rule) {
    // Rows written out, so that everything stays in registers.
    const Row rows[3] = {Row(cameraFrom[0]), Row(cameraFrom[1]), Row(cameraFrom[2])};
    __m128d lo0 = _mm_set1_pd(HUGE_VAL);
    __m128d lo1 = lo0;
    __m128d lo2 = lo0;
    __m128d hi0 = _mm_set1_pd(-HUGE_VAL);
    __m128d hi1 = hi0;
    __m128d hi2 = hi0;
    const FacingRule none{{0, 0, 0}, 0, 0};
    const FacingRule& f = rule != nullptr ? *rule : none;
    const __m128d along = _mm_set1_pd(f.along);
    const __m128d grazing2 = _mm_set1_pd(f.grazing2);
    const __m128d eye[3] = {_mm_set1_pd(f.eye[0]), _mm_set1_pd(f.eye[1]), _mm_set1_pd(f.eye[2])};
    for (int k = 0; k < count; k += 2) {
        // An odd count's last point twice.
        const int next = std::min(k + 1, count - 1);
        __m128d p[3];
        LoadPair(points[k], points[next], p);
        const __m128d c0 = rows[0].Of(p);
        const __m128d c1 = rows[1].Of(p);
        const __m128d c2 = rows[2].Of(p);
        _mm_storeu_pd(c[0] + k, c0);
        _mm_storeu_pd(c[1] + k, c1);
        _mm_storeu_pd(c[2] + k, c2);
        lo0 = _mm_min_pd(lo0, c0);
        lo1 = _mm_min_pd(lo1, c1);
        lo2 = _mm_min_pd(lo2, c2);
        hi0 = _mm_max_pd(hi0, c0);
        hi1 = _mm_max_pd(hi1, c1);
        hi2 = _mm_max_pd(hi2, c2);
        if (rule == nullptr) {
            continue;
        }
        __m128d n[3];
        LoadPair(normals[k], normals[next], n);
        const __m128d v[3] = {_mm_sub_pd(_mm_mul_pd(along, p[0]), eye[0]),
                              _mm_sub_pd(_mm_mul_pd(along, p[1]), eye[1]),
                              _mm_sub_pd(_mm_mul_pd(along, p[2]), eye[2])};
        const __m128d dot = Dot(n, v);
        const __m128d bound = _mm_mul_pd(_mm_mul_pd(grazing2, Dot(n, n)), Dot(v, v));
        const int sure = _mm_movemask_pd(_mm_cmpgt_pd(_mm_mul_pd(dot, dot), bound));
        const int front = _mm_movemask_pd(_mm_cmpgt_pd(dot, _mm_setzero_pd()));
        facing[k] = static_cast<signed char>((sure & 1) != 0 ? front & 1 : -1);
        facing[k + 1] = static_cast<signed char>((sure & 2) != 0 ? (front >> 1) & 1 : -1);
    }
    Lowest(lo0, hi0, low[0], high[0]);
    Lowest(lo1, hi1, low[1], high[1]);
    Lowest(lo2, hi2, low[2], high[2]);
}
#else
void PointRun::LoadOneAtATime(const Vector3* points, const Vector3* normals,
                              const double (&cameraFrom)[3][4], const FacingRule* rule) {
    for (int r = 0; r < 3; ++r) {
        low[r] = HUGE_VAL;
        high[r] = -HUGE_VAL;
    }
    for (int k = 0; k < count; ++k) {
        const Vector3& p = points[k];
        for (int r = 0; r < 3; ++r) {
            const double(&m)[4] = cameraFrom[r];
            c[r][k] = m[0] * p.x() + m[1] * p.y() + m[2] * p.z() + m[3];
            low[r] = std::min(low[r], c[r][k]);
            high[r] = std::max(high[r], c[r][k]);
        }
        if (rule == nullptr) {
            continue;
        }
        const Vector3& n = normals[k];
        const double vx = rule->along * p.x() - rule->eye[0];
        const double vy = rule->along * p.y() - rule->eye[1];
        const double vz = rule->along * p.z() - rule->eye[2];
        const double dot = n.x() * vx + n.y() * vy + n.z() * vz;
        const double nn = n.x() * n.x() + n.y() * n.y() + n.z() * n.z();
        const double vv = vx * vx + vy * vy + vz * vz;
        const bool sure = dot * dot > rule->grazing2 * nn * vv;
        const signed char front = dot > 0 ? 1 : 0;
        facing[k] = sure ? front : -1;
    }
}
#endif

double PointRun::BallAbout(double (&middle)[3]) const {
    double spread2 = 0;
    for (int r = 0; r < 3; ++r) {
        middle[r] = (low[r] + high[r]) * 0.5;
        spread2 += (high[r] - low[r]) * (high[r] - low[r]) * 0.25;
    }
    return std::sqrt(spread2) * (1 + 1e-9) + 1e-300;
}
