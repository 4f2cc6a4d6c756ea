#pragma once

#include <cmath>

// The inside-outside function of the unit superquadric of exponents e1
// (latitude) and e2 (longitude),
//     F(x, y, z) = (|x|^(2/e2) + |y|^(2/e2))^(e2/e1) + |z|^(2/e1),
// and the search for its least value along a stretch of a line. For
// exponents up to 2 (IsConvex) G = F^(e1/2) is a gauge: convex and growing
// linearly along rays from the origin.
class SuperquadricField {
public:
    SuperquadricField(double latitudeExponent, double longitudeExponent);

    bool IsConvex() const { return m_convex; }
    // F at the unit-space point u.
    double InsideOutside(const double (&u)[3]) const;
    double AlongRay(const double (&u0)[3], const double (&d)[3], double t) const;
    // a^(2 / e1) for a >= 0: F below it exactly where G is below a.
    double PolarPower(double a) const { return m_polar.Of(a); }

    // Golden-section search for the least F on u0 + t d, t in [ta, tb]: 1 as
    // soon as F < below at a point of it, 0 as soon as StaysOutside
    // certifies F >= 1 for it and shrink, -1 when the steps are done first.
    // For a shape that is not convex the stretch must hold one dip of F at
    // most, and nothing is certified.
    int Search(const double (&u0)[3], const double (&d)[3], double ta, double tb, double below,
               double shrink) const;
    // Whether F >= 1 is certain from the gradient at t (convex only) for
    // every point within shrink of u0 + t d, t in [ta, tb].
    bool StaysOutside(const double (&u0)[3], const double (&d)[3], double t, double ta, double tb,
                      double shrink) const;

private:
    // a^exponent for a >= 0, by multiplication for the exponents the common
    // shapes have (a sphere's are all 2 or 1), else by pow.
    struct Power {
        enum class Kind { one, two, four, half, other };
        double exponent;
        Kind kind;
        double Of(double a) const;
        static Power Make(double exponent);
    };

    bool m_convex;
    Power m_across;  // 2 / e2
    Power m_profile; // e2 / e1
    Power m_polar;   // 2 / e1
};
