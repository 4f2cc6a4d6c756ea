#include "view/SuperquadricField.h"

#include <cmath>
#include <initializer_list>

namespace {

// The golden section's steps shrink the stretch to 0.618^32, about 2e-7 of
// its length. Near the least F, F rises with the square of the distance from
// it, so the least F found is off by about 4e-14 of the rise over the whole
// stretch: the silhouette it finds is off by far less than a pixel of any
// picture.
constexpr int kGoldenSteps = 32;
// Golden steps from one try of StaysOutside to the next.
constexpr int kCertifyEvery = 3;

} // namespace

double SuperquadricField::Power::Of(double a) const {
    switch (kind) {
    case Kind::one:
        return a;
    case Kind::two:
        return a * a;
    case Kind::four:
        return (a * a) * (a * a);
    case Kind::half:
        return std::sqrt(a);
    case Kind::other:
        break;
    }
    return std::pow(a, exponent);
}

SuperquadricField::Power SuperquadricField::Power::Make(double exponent) {
    Power p{exponent, Kind::other};
    if (exponent == 1) {
        p.kind = Kind::one;
    } else if (exponent == 2) {
        p.kind = Kind::two;
    } else if (exponent == 4) {
        p.kind = Kind::four;
    } else if (exponent == 0.5) {
        p.kind = Kind::half;
    }
    return p;
}

SuperquadricField::SuperquadricField(double latitudeExponent, double longitudeExponent)
    : m_convex(latitudeExponent <= 2 && longitudeExponent <= 2),
      m_across(Power::Make(2 / longitudeExponent)),
      m_profile(Power::Make(longitudeExponent / latitudeExponent)),
      m_polar(Power::Make(2 / latitudeExponent)) {}

double SuperquadricField::InsideOutside(const double (&u)[3]) const {
    const double x = m_across.Of(std::fabs(u[0]));
    const double y = m_across.Of(std::fabs(u[1]));
    const double z = m_polar.Of(std::fabs(u[2]));
    return m_profile.Of(x + y) + z;
}

double SuperquadricField::AlongRay(const double (&u0)[3], const double (&d)[3], double t) const {
    const double u[3] = {u0[0] + t * d[0], u0[1] + t * d[1], u0[2] + t * d[2]};
    return InsideOutside(u);
}

int SuperquadricField::Search(const double (&u0)[3], const double (&d)[3], double ta, double tb,
                              double below, double shrink) const {
    constexpr double kRatio = 0.6180339887498949;
    double a = ta;
    double b = tb;
    double x1 = b - kRatio * (b - a);
    double x2 = a + kRatio * (b - a);
    double f1 = AlongRay(u0, d, x1);
    double f2 = AlongRay(u0, d, x2);
    for (int step = 0; step < kGoldenSteps; ++step) {
        if (f1 < below || f2 < below) {
            return 1;
        }
        if (m_convex && step % kCertifyEvery == 0 &&
            StaysOutside(u0, d, f1 < f2 ? x1 : x2, ta, tb, shrink)) {
            return 0;
        }
        if (f1 < f2) {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - kRatio * (b - a);
            f1 = AlongRay(u0, d, x1);
        } else {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + kRatio * (b - a);
            f2 = AlongRay(u0, d, x2);
        }
    }
    return f1 < below || f2 < below ? 1 : -1;
}

bool SuperquadricField::StaysOutside(const double (&u0)[3], const double (&d)[3], double t,
                                     double ta, double tb, double shrink) const {
    // G is convex and grows linearly along rays from the origin (a gauge),
    // so G(u) >= h . u for every u, h being its gradient at any point p.
    // With g = (e1 / 2) grad F (p), g . p = F(p) and h = F(p)^(e1/2 - 1) g;
    // h . u is least at an end of the stretch, and within shrink of it at
    // least that less |h| shrink: G >= 1 all about it when
    // ((g . u - |g| shrink) / F(p))^(2 / e1) F(p) >= 1 at both ends. Where a
    // term's base is 0, 0 is a subgradient's part, by symmetry.
    const double p[3] = {u0[0] + t * d[0], u0[1] + t * d[1], u0[2] + t * d[2]};
    const double ax = std::fabs(p[0]);
    const double ay = std::fabs(p[1]);
    const double az = std::fabs(p[2]);
    const double x = m_across.Of(ax);
    const double y = m_across.Of(ay);
    const double z = m_polar.Of(az);
    const double sum = x + y;
    const double profile = m_profile.Of(sum);
    const double f = profile + z;
    const double across = sum > 0 ? profile / sum : 0.0;
    const double g[3] = {ax > 0 ? std::copysign(across * x / ax, p[0]) : 0.0,
                         ay > 0 ? std::copysign(across * y / ay, p[1]) : 0.0,
                         az > 0 ? std::copysign(z / az, p[2]) : 0.0};
    if (!(f > 0) || !std::isfinite(f)) {
        return false;
    }
    const double margin =
        shrink > 0 ? std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]) * shrink : 0.0;
    for (const double end : {ta, tb}) {
        const double r = (g[0] * (u0[0] + end * d[0]) + g[1] * (u0[1] + end * d[1]) +
                          g[2] * (u0[2] + end * d[2]) - margin) /
                         f;
        // A little more than rounding could take off.
        if (!(r > 0) || !(m_polar.Of(r) * f >= 1 + 1e-9)) {
            return false;
        }
    }
    return true;
}
