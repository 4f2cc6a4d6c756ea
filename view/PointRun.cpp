#include "view/PointRun.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void PointRun::Load(int count_, const Vector3* points, const Vector3* normals,
                    const double (&cameraFrom)[3][4]) {
    count = std::clamp(count_, 1, kSize);
    for (int k = 0; k < count; ++k) {
        p[0][k] = points[k].x();
        p[1][k] = points[k].y();
        p[2][k] = points[k].z();
        n[0][k] = normals[k].x();
        n[1][k] = normals[k].y();
        n[2][k] = normals[k].z();
    }
    for (int r = 0; r < 3; ++r) {
        std::fill(p[r] + count, p[r] + kSize, p[r][count - 1]);
        std::fill(n[r] + count, n[r] + kSize, n[r][count - 1]);
    }
    for (int r = 0; r < 3; ++r) {
        // In locals, which the arrays cannot overlap.
        const double m0 = cameraFrom[r][0];
        const double m1 = cameraFrom[r][1];
        const double m2 = cameraFrom[r][2];
        const double m3 = cameraFrom[r][3];
        for (int k = 0; k < kSize; ++k) {
            c[r][k] = m0 * p[0][k] + m1 * p[1][k] + m2 * p[2][k] + m3;
        }
    }
}

double PointRun::BallAbout(double (&middle)[3]) const {
    // Four lanes apart, so that no comparison waits for the one before.
    constexpr int kLanes = 4;
    double spread2 = 0;
    for (int r = 0; r < 3; ++r) {
        double low[kLanes];
        double high[kLanes];
        for (int j = 0; j < kLanes; ++j) {
            low[j] = c[r][j];
            high[j] = c[r][j];
        }
        for (int k = kLanes; k < kSize; k += kLanes) {
            for (int j = 0; j < kLanes; ++j) {
                low[j] = std::min(low[j], c[r][k + j]);
                high[j] = std::max(high[j], c[r][k + j]);
            }
        }
        const double lo = std::min(std::min(low[0], low[1]), std::min(low[2], low[3]));
        const double hi = std::max(std::max(high[0], high[1]), std::max(high[2], high[3]));
        middle[r] = (lo + hi) * 0.5;
        spread2 += (hi - lo) * (hi - lo) * 0.25;
    }
    return std::sqrt(spread2) * (1 + 1e-9) + 1e-300;
}

// Trap: the two-point road must decide as the one-point road: the same IEEE
// operations on the same values in the same order (SSE2 has no fused
// multiply-add to contract them).
void PointRun::Facing(const double (&eye)[3], double along, double grazing2,
                      signed char (&facing)[kSize]) const {
#if defined(__SSE2__)
    const __m128d a = _mm_set1_pd(along);
    const __m128d e[3] = {_mm_set1_pd(eye[0]), _mm_set1_pd(eye[1]), _mm_set1_pd(eye[2])};
    const __m128d g = _mm_set1_pd(grazing2);
    const __m128d zero = _mm_setzero_pd();
    for (int k = 0; k < kSize; k += 2) {
        __m128d v[3];
        __m128d m[3];
        for (int r = 0; r < 3; ++r) {
            v[r] = _mm_sub_pd(_mm_mul_pd(a, _mm_loadu_pd(p[r] + k)), e[r]);
            m[r] = _mm_loadu_pd(n[r] + k);
        }
        const __m128d dot = _mm_add_pd(_mm_add_pd(_mm_mul_pd(m[0], v[0]), _mm_mul_pd(m[1], v[1])),
                                       _mm_mul_pd(m[2], v[2]));
        const __m128d nn = _mm_add_pd(_mm_add_pd(_mm_mul_pd(m[0], m[0]), _mm_mul_pd(m[1], m[1])),
                                      _mm_mul_pd(m[2], m[2]));
        const __m128d vv = _mm_add_pd(_mm_add_pd(_mm_mul_pd(v[0], v[0]), _mm_mul_pd(v[1], v[1])),
                                      _mm_mul_pd(v[2], v[2]));
        const int sure =
            _mm_movemask_pd(_mm_cmpgt_pd(_mm_mul_pd(dot, dot), _mm_mul_pd(_mm_mul_pd(g, nn), vv)));
        const int front = _mm_movemask_pd(_mm_cmpgt_pd(dot, zero));
        for (int j = 0; j < 2; ++j) {
            const int bit = 1 << j;
            facing[k + j] = static_cast<signed char>((sure & bit) != 0 ? (front & bit) != 0 : -1);
        }
    }
#else
    for (int k = 0; k < kSize; ++k) {
        const double vx = along * p[0][k] - eye[0];
        const double vy = along * p[1][k] - eye[1];
        const double vz = along * p[2][k] - eye[2];
        const double nx = n[0][k];
        const double ny = n[1][k];
        const double nz = n[2][k];
        const double dot = nx * vx + ny * vy + nz * vz;
        const double nn = nx * nx + ny * ny + nz * nz;
        const double vv = vx * vx + vy * vy + vz * vz;
        const bool sure = dot * dot > grazing2 * nn * vv;
        const signed char front = dot > 0 ? 1 : 0;
        facing[k] = sure ? front : -1;
    }
#endif
}
