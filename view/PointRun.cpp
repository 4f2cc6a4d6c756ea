#include "view/PointRun.h"

#include <algorithm>
#include <cmath>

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
