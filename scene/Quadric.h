#pragma once

#include "scene/Wireframe.h"

#include <memory>
#include <vector>

// A superquadric on the unit scale, z the polar axis, drawn as M meridians
// (polylines 0 .. M-1, pole to pole) and P parallels (polylines M .. M+P-1,
// south to north, each closed). A meridian has s*P - 1 points, a parallel
// s*M + 1, in 32-bit int arithmetic: with P = 0 a meridian reports -1 points
// and draws nothing.
//
// Every meridian has the same latitudes and every parallel the same
// longitudes, so the factors SignedPow(cos, e) and SignedPow(sin, e) of a
// point take only s*P - 1 + s*M distinct values besides one pair per polyline.
// GetPoints takes them from tables made once, at construction, by the very
// operations GetPoint uses, so both give the same bits. A table longer than
// kMaxFactorTable is not made (a scene of a few long polylines shares little):
// its factors are computed for each point as GetPoint does.
class Quadric : public Wireframe {
public:
    static constexpr int kMaxFactorTable = 1 << 16;

    Quadric() = default;
    Quadric(double latitudeExponent, double longitudeExponent, int meridianCount, int parallelCount,
            int subdivision);
    ~Quadric() override = default;
    Quadric(const Quadric&) = default;
    Quadric& operator=(const Quadric&) = default;

    int GetPolylineCount() const override;
    int GetPointCount(int i) const override;
    Vector3 GetPoint(int i, int j) const override;
    void GetPoints(int i, int first, int count, Vector3* points) const override;
    // M meridians of s*P - 1 points and P parallels of s*M + 1, in closed form
    // (with the counts GetPointCount reports), so that a loader may ask before
    // it walks billions of polylines.
    std::int64_t CountPoints(std::int64_t stopAbove = INT64_MAX) const override;

    // The point of the true surface at the fractional point index j of
    // polyline i: its longitude or latitude taken between those of the points
    // floor(j) and floor(j) + 1 in proportion, as a segment's chord runs
    // between them. At a whole j it is GetPoint(i, j) up to rounding. j is
    // clamped to the polyline's points; the polyline index is tested as in
    // GetPoint. The inside-outside function of the unit superquadric is 1
    // there (up to rounding), where a chord's inner points lie inside.
    Vector3 GetSurfacePoint(int i, double j) const;
    // Normals to the surface at the points GetPoints gives: the direction in
    // which the inside-outside function of the unit superquadric grows
    // there, not of unit length. (0, 0, 0) at a point on or near an edge or
    // apex (exponents of 2 and more, or close to 2), where the surface has no
    // tangent plane or bends too sharply for one to tell which way it faces.
    // The same tests of the indices as GetPoints.
    void GetNormals(int i, int first, int count, Vector3* normals) const;

    int GetMeridianCount() const { return m_meridianCount; }
    int GetParallelCount() const { return m_parallelCount; }
    int GetSubdivision() const { return m_subdivision; }
    double GetLatitudeExponent() const { return m_latitudeExponent; }
    double GetLongitudeExponent() const { return m_longitudeExponent; }

    // Points of the superquadric among which every coordinate takes its
    // smallest and its largest value, each bit for bit the point GetPoints
    // gives there: on every polyline, the points where the factor that varies
    // along it has its smallest or largest cosine or sine. A coordinate is that
    // factor alone or its product with one the polyline keeps, and rounding
    // keeps the order of products, so no other point goes beyond them. False,
    // with points left empty, when the factors are not tabulated, a count is
    // not positive, or a factor is NaN or outside [-1, 1] (a negative exponent
    // makes one); otherwise every point of the superquadric is finite, each
    // coordinate within [-1, 1].
    bool GetExtremePoints(std::vector<Vector3>& points) const;

    // The number of factor pairs tabulated: 0 for none.
    int GetFactorTableSize() const;

private:
    struct FactorTables;

    int m_meridianCount = 0;
    int m_parallelCount = 0;
    int m_subdivision = 0;
    double m_latitudeExponent = 0.0;
    double m_longitudeExponent = 0.0;
    // Shared by copies, which have the same fields; never changed once made.
    std::shared_ptr<const FactorTables> m_tables;
};
