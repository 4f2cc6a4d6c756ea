#include "view/ShrunkCameraSpace.h"

#include "view/Camera.h"

#include <algorithm>
#include <cmath>

ShrunkCameraSpace::ShrunkCameraSpace(const Camera& camera) {
    // Only where the square of the parallel rays' start (4 depth) passes the
    // range of a double.
    const double depth = std::max(std::fabs(camera.GetZFar()), std::fabs(camera.GetDistance()));
    if (std::isfinite(depth) && !std::isfinite(16 * depth * depth)) {
        m_shrink = std::ilogb(depth);
    }
}

double ShrunkCameraSpace::Length(double v) const {
    return std::ldexp(v, -m_shrink);
}

Matrix4 ShrunkCameraSpace::Projection(const Matrix4& projection) const {
    // The depth offset of a perspective projection is of the size of the
    // depths, the rest of an orthographic one of their inverse: each is
    // scaled towards 1.
    const bool perspective = projection[3][2] != 0;
    Matrix4 shrunk = projection;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if ((c == 3) == perspective) {
                shrunk[r][c] = std::ldexp(projection[r][c], perspective ? -m_shrink : m_shrink);
            }
        }
    }
    return shrunk;
}

void ShrunkCameraSpace::Shrink(Matrix4& toCamera) const {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            toCamera[r][c] = std::ldexp(toCamera[r][c], -m_shrink);
        }
    }
}
