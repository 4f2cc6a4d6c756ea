#include "view/SuperquadricSolid.h"

#include <algorithm>
#include <cmath>

namespace {

// Samples of F along a stretch of a ray through a non-convex superquadric.
constexpr int kNonConvexSamples = 64;

} // namespace

SuperquadricSolid::SuperquadricSolid(double latitudeExponent, double longitudeExponent,
                                     const double (&unitFromCamera)[3][4], bool singular)
    : m_e1(latitudeExponent), m_e2(longitudeExponent),
      m_field(latitudeExponent, longitudeExponent) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            m_unit[r][c] = unitFromCamera[r][c];
        }
    }
    m_solid = !singular && m_e1 > 0 && m_e2 > 0 && std::isfinite(m_e1) && std::isfinite(m_e2);
    m_convex = m_e1 <= 2 && m_e2 <= 2;
    m_ball = m_e1 == 1 && m_e2 == 1;
    if (m_solid) {
        // With a = (|x|^(2/e2) + |y|^(2/e2))^(e2/2), F = a^(2/e1) + |z|^(2/e1):
        // a lies within 2^(e2/2 - 1/2) and 1 times |(x, y)| (the larger factor
        // above, the smaller below), and F^(e1/2) likewise of |(a, z)|.
        const double outer = std::max(0.0, (1 - m_e1) * 0.5) + std::max(0.0, (1 - m_e2) * 0.5);
        const double inner = std::max(0.0, (m_e1 - 1) * 0.5) + std::max(0.0, (m_e2 - 1) * 0.5);
        // A little more than rounding could take off.
        m_outerUnit2 = std::min(3.0, std::exp2(2 * outer)) * (1 + 1e-12);
        m_innerUnit = std::exp2(-inner) * (1 - 1e-9);
        const double stretch = std::sqrt(LargestSingular2(m_unit)) * (1 + 1e-9);
        m_unitStretch = std::isfinite(stretch) ? stretch : HUGE_VAL;
    }
}

void SuperquadricSolid::SetBounds(const double (&cameraFromUnit)[3][4]) {
    // The inside lies within the unit cube, and with exponents of 1 and above
    // within the unit ball, whose image lies within the ball of the largest
    // singular value.
    double corner2 = 0;
    for (int k = 0; k < 8; ++k) {
        const double u[3] = {k & 1 ? 1.0 : -1.0, k & 2 ? 1.0 : -1.0, k & 4 ? 1.0 : -1.0};
        double d2 = 0;
        for (int r = 0; r < 3; ++r) {
            const double(&m)[4] = cameraFromUnit[r];
            const double d = m[0] * u[0] + m[1] * u[1] + m[2] * u[2];
            d2 += d * d;
        }
        corner2 = std::max(corner2, d2);
    }
    for (int r = 0; r < 3; ++r) {
        m_centre[r] = cameraFromUnit[r][3];
    }
    const double radius2 = std::min(corner2, m_outerUnit2 * LargestSingular2(cameraFromUnit));
    // A little more than rounding could take off.
    m_radius2 = std::isfinite(radius2) ? radius2 * (1 + 1e-9) + 1e-300 : HUGE_VAL;
    m_radius = std::sqrt(m_radius2) * (1 + 1e-9);
    // The smallest singular value of the map is the inverse of the inverse's
    // largest.
    const double inverse2 = LargestSingular2(m_unit);
    const double inner = m_innerUnit / std::sqrt(inverse2) * (1 - 1e-9);
    m_innerRadius = std::isfinite(inner) && inner > 0 ? inner : 0;
    m_innerRadius2 = m_innerRadius * m_innerRadius * (1 - 1e-9);
}

double SuperquadricSolid::LargestSingular2(const double (&m)[3][4]) {
    // The largest singular value squared is the largest eigenvalue of A^T A,
    // at most its greatest absolute row sum (exact for a turned scaling).
    double rowSum = 0;
    for (int i = 0; i < 3; ++i) {
        double sum = 0;
        for (int j = 0; j < 3; ++j) {
            double g = 0;
            for (int r = 0; r < 3; ++r) {
                g += m[r][i] * m[r][j];
            }
            sum += std::fabs(g);
        }
        rowSum = std::max(rowSum, sum);
    }
    return rowSum;
}

double SuperquadricSolid::CentreDistance2(const double (&eye)[3], const double (&c)[3], double tEnd,
                                          double& scale) const {
    const double d[3] = {(c[0] - eye[0]) * tEnd, (c[1] - eye[1]) * tEnd, (c[2] - eye[2]) * tEnd};
    const double w[3] = {m_centre[0] - eye[0], m_centre[1] - eye[1], m_centre[2] - eye[2]};
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double wd = w[0] * d[0] + w[1] * d[1] + w[2] * d[2];
    const double ww = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
    scale = 1;
    if (!(wd > 0)) {
        return ww;
    }
    if (wd >= dd) {
        const double x = w[0] - d[0];
        const double y = w[1] - d[1];
        const double z = w[2] - d[2];
        return x * x + y * y + z * z;
    }
    // The nearest point lies between the ends.
    scale = dd;
    return ww * dd - wd * wd;
}

bool SuperquadricSolid::MissesBall(const double (&eye)[3], const double (&c)[3], double tEnd,
                                   double radius2) const {
    double scale = 1;
    const double distance2 = CentreDistance2(eye, c, tEnd, scale);
    return distance2 > radius2 * scale;
}

bool SuperquadricSolid::MissesAll(const double (&eye)[3], const double (&c)[3],
                                  double spread) const {
    const double r = m_radius + spread;
    return std::isfinite(r) && MissesBall(eye, c, 1, r * r);
}

bool SuperquadricSolid::BlocksAll(const double (&eye)[3], const double (&c)[3],
                                  double spread) const {
    const double r = (m_innerRadius - spread) * (1 - 1e-9);
    if (!m_solid || !(r > 0)) {
        return false;
    }
    double scale = 1;
    const double distance2 = CentreDistance2(eye, c, 1, scale);
    return distance2 < r * r * scale;
}

int SuperquadricSolid::SearchAll(const double (&eye)[3], const double (&c)[3],
                                 double spread) const {
    if (!m_solid || !m_convex) {
        return -1;
    }
    // In unit space every segment lies within shrink of the one searched,
    // each point at the same parameter, and G grows by at most
    // 1 / m_innerUnit over a move of 1.
    const double shrink = m_unitStretch * spread;
    if (!std::isfinite(shrink)) {
        return -1;
    }
    double u0[3];
    double u1[3];
    ToUnit(eye, u0);
    ToUnit(c, u1);
    const double d[3] = {u1[0] - u0[0], u1[1] - u0[1], u1[2] - u0[2]};
    // Only what lies within shrink of the unit cube can come near the inside.
    const double side = 1 + shrink;
    double ta = 0;
    double tb = 1;
    for (int k = 0; k < 3; ++k) {
        if (d[k] == 0) {
            if (!(std::fabs(u0[k]) < side)) {
                return 0;
            }
            continue;
        }
        const double inverse = 1 / d[k];
        double t1 = (-side - u0[k]) * inverse;
        double t2 = (side - u0[k]) * inverse;
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        ta = std::max(ta, t1);
        tb = std::min(tb, t2);
        if (!(ta < tb)) {
            return 0;
        }
    }
    const double deep = 1 - shrink / m_innerUnit;
    // A little more than rounding could take off.
    const double below = deep > 0 ? m_field.PolarPower(deep) * (1 - 1e-9) : 0.0;
    return m_field.Search(u0, d, ta, tb, below, shrink);
}

void SuperquadricSolid::ToUnit(const double (&c)[3], double (&u)[3]) const {
    for (int r = 0; r < 3; ++r) {
        u[r] = m_unit[r][0] * c[0] + m_unit[r][1] * c[1] + m_unit[r][2] * c[2] + m_unit[r][3];
    }
}

double SuperquadricSolid::InsideOutside(const double (&u)[3]) const {
    return m_field.InsideOutside(u);
}

bool SuperquadricSolid::Blocks(const double (&eye)[3], const double (&c)[3], double tEnd) const {
    if (!m_solid || !(tEnd > 0)) {
        return false;
    }
    double scale = 1;
    const double distance2 = CentreDistance2(eye, c, tEnd, scale);
    if (distance2 > m_radius2 * scale) {
        return false;
    }
    if (distance2 < m_innerRadius2 * scale) {
        return true;
    }
    double u0[3];
    double u1[3];
    if (eye[0] == 0 && eye[1] == 0 && eye[2] == 0) {
        // The camera's own origin, as a perspective camera's rays start.
        for (int r = 0; r < 3; ++r) {
            u0[r] = m_unit[r][3];
        }
    } else {
        ToUnit(eye, u0);
    }
    ToUnit(c, u1);
    const double d[3] = {u1[0] - u0[0], u1[1] - u0[1], u1[2] - u0[2]};
    if (m_ball) {
        return LeastNorm2(u0, d, tEnd) < 1;
    }
    if (!(LeastNorm2(u0, d, tEnd) < m_outerUnit2)) {
        return false;
    }
    // The inside lies within the open cube |u| < 1 (each term of F is below
    // 1 there): the stretch of the segment within it, by slabs.
    double ta = 0;
    double tb = tEnd;
    for (int k = 0; k < 3; ++k) {
        if (d[k] == 0) {
            if (!(std::fabs(u0[k]) < 1)) {
                return false;
            }
            continue;
        }
        const double inverse = 1 / d[k];
        double t1 = (-1 - u0[k]) * inverse;
        double t2 = (1 - u0[k]) * inverse;
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        ta = std::max(ta, t1);
        tb = std::min(tb, t2);
        if (!(ta < tb)) {
            return false;
        }
    }
    return DipsInside(u0, d, ta, tb);
}

double SuperquadricSolid::LeastNorm2(const double (&u0)[3], const double (&d)[3], double tEnd) {
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double ud = u0[0] * d[0] + u0[1] * d[1] + u0[2] * d[2];
    const double t = dd > 0 ? std::clamp(-ud / dd, 0.0, tEnd) : 0.0;
    const double x = u0[0] + t * d[0];
    const double y = u0[1] + t * d[1];
    const double z = u0[2] + t * d[2];
    return x * x + y * y + z * z;
}

bool SuperquadricSolid::BlocksOwnPoint(const double (&eye)[3], const double (&s)[3],
                                       double margin) const {
    if (!m_solid) {
        return false;
    }
    if (!m_convex) {
        return Blocks(eye, s, 1 - margin);
    }
    const double t = 1 - margin;
    const double c[3] = {eye[0] + t * (s[0] - eye[0]), eye[1] + t * (s[1] - eye[1]),
                         eye[2] + t * (s[2] - eye[2])};
    double u[3];
    ToUnit(c, u);
    return InsideOutside(u) < 1;
}

bool SuperquadricSolid::DipsInside(const double (&u0)[3], const double (&d)[3], double ta,
                                   double tb) const {
    if (m_field.AlongRay(u0, d, tb) < 1 || m_field.AlongRay(u0, d, ta) < 1) {
        return true;
    }
    if (!m_convex) {
        // The best sample's neighbours bracket the search.
        const double step = (tb - ta) / kNonConvexSamples;
        double best = HUGE_VAL;
        int bestK = 1;
        for (int k = 1; k < kNonConvexSamples; ++k) {
            const double f = m_field.AlongRay(u0, d, ta + step * k);
            if (f < 1) {
                return true;
            }
            if (f < best) {
                best = f;
                bestK = k;
            }
        }
        const double lo = ta + step * (bestK - 1);
        tb = ta + step * (bestK + 1);
        ta = lo;
    }
    return m_field.Search(u0, d, ta, tb, 1, 0) == 1;
}
