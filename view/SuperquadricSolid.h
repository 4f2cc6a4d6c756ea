#pragma once

#include "view/SuperquadricField.h"

#include <cmath>

// The inside of one superquadric of the scene, in camera space: what hides a
// line behind it. The unit superquadric of exponents e1 (latitude) and e2
// (longitude) is the closed surface F(u) = 1 of the inside-outside function
//     F(x, y, z) = (|x|^(2/e2) + |y|^(2/e2))^(e2/e1) + |z|^(2/e1),
// its inside F < 1; the wireframe's points satisfy F = 1. A camera-space point
// c lies at u = m_unit x c in the unit superquadric's coordinates (the inverse
// of the camera's view, the placement and the scale).
//
// Only exponents above 0 give a closed surface: at 0 the points collapse to
// the corners of the unit cube, below it the surface runs off to infinity. A
// scale of 0 flattens the superquadric to nothing inside. Such a quadric
// hides nothing (IsSolid is false).
//
// For exponents up to 2 the inside is convex, and F along a line falls and
// then rises (its sublevel sets are the inside scaled): the least F on a
// stretch of a ray is found by golden-section search, exactly up to rounding.
// Above 2 the inside is not convex; F is then sampled along the stretch
// before the search, which finds every dip into the inside wider than the
// sampling's step.
class SuperquadricSolid {
public:
    // unitFromCamera: rows of the affine map from camera space to the unit
    // superquadric's coordinates; singular is true when there is none.
    SuperquadricSolid(double latitudeExponent, double longitudeExponent,
                      const double (&unitFromCamera)[3][4], bool singular);

    // cameraFromUnit: rows of the affine map from the unit superquadric's
    // coordinates to camera space, the inverse of unitFromCamera. Bounds the
    // inside by a ball in camera space, which Blocks tries first; without,
    // every segment is tested in full.
    void SetBounds(const double (&cameraFromUnit)[3][4]);

    // Whether every segment from eye to a point within spread of c (and for
    // parallel rays from eye moved as far as the point) misses the bounding
    // ball; without bounds, false.
    bool MissesAll(const double (&eye)[3], const double (&c)[3], double spread) const;
    // Whether every such segment passes through the ball within the inside
    // (so through the inside); without bounds, false.
    bool BlocksAll(const double (&eye)[3], const double (&c)[3], double spread) const;

    // What the segments of MissesAll have in common, from a search along
    // the one to c: 0 when each misses the inside, 1 when each passes
    // through it, -1 when that cannot be told (and for a shape that is not
    // convex).
    int SearchAll(const double (&eye)[3], const double (&c)[3], double spread) const;

    bool IsSolid() const { return m_solid; }
    bool IsConvex() const { return m_convex; }

    // F at the unit-space point u.
    double InsideOutside(const double (&u)[3]) const;
    // The camera-space point c in unit-space coordinates.
    void ToUnit(const double (&c)[3], double (&u)[3]) const;

    // Whether the segment from eye to eye + tEnd x (c - eye), camera space,
    // passes through the inside (F < 1 at some point of it).
    bool Blocks(const double (&eye)[3], const double (&c)[3], double tEnd) const;
    // Blocks for a point s of the surface itself, up to 1 - margin of the
    // way. A convex inside meets a line in one open stretch, so the segment
    // passes through it before s exactly when F < 1 just before s: one value
    // of F decides.
    bool BlocksOwnPoint(const double (&eye)[3], const double (&s)[3], double margin) const;

private:
    // The least F on u0 + t d for t in [ta, tb] is below 1.
    bool DipsInside(const double (&u0)[3], const double (&d)[3], double ta, double tb) const;
    // The least |u0 + t d|^2 for t in [0, tEnd].
    static double LeastNorm2(const double (&u0)[3], const double (&d)[3], double tEnd);

    // The largest singular value squared of the 3 x 3 part of m, or more.
    static double LargestSingular2(const double (&m)[3][4]);
    // The square of the distance from the centre to the segment from eye to
    // eye + tEnd x (c - eye), as the quotient of what it returns by what it
    // leaves in scale (positive).
    double CentreDistance2(const double (&eye)[3], const double (&c)[3], double tEnd,
                           double& scale) const;
    // The segment from eye to eye + tEnd x (c - eye) misses the ball about
    // the centre of radius squared radius2.
    bool MissesBall(const double (&eye)[3], const double (&c)[3], double tEnd,
                    double radius2) const;

    double m_e1;
    double m_e2;
    double m_unit[3][4] = {};
    bool m_solid = false;
    bool m_convex = false;
    // Both exponents 1: the inside is the unit ball itself.
    bool m_ball = false;
    // The inside lies within the unit-space ball of radius squared
    // m_outerUnit2 and holds that of radius m_innerUnit (by the means of
    // powers: each term's base is a p-mean of the coordinates' squares).
    double m_outerUnit2 = 3;
    double m_innerUnit = 0;
    // How far at most unit space moves for a move of 1 in camera space.
    double m_unitStretch = HUGE_VAL;
    // The balls about m_centre of radius squared m_radius2 and
    // m_innerRadius2, camera space: the inside lies within the first and
    // holds the second.
    double m_centre[3] = {};
    double m_radius = HUGE_VAL;
    double m_radius2 = HUGE_VAL;
    double m_innerRadius = 0;
    double m_innerRadius2 = 0;
    SuperquadricField m_field;
};
