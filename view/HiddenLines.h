#pragma once

#include "math/Vector3.h"
#include "view/PointRun.h"
#include "view/SuperquadricSolid.h"

#include <algorithm>
#include <cmath>
#include <vector>

class Camera;
class Quadric;
class Wireframe;

// Which parts of the scene's lines the superquadrics hide, for one camera
// state. A point of a line is hidden when the segment from the camera to it
// passes through the inside of a superquadric before reaching it
// (SuperquadricSolid). A line of a superquadric lies on its own surface: it is
// tested against the other superquadrics as drawn, and against its own at the
// point of the true surface its chord stands for (Quadric::GetSurfacePoint),
// up to kOwnMargin of the way from the camera. So a chord, whose inner points
// lie just inside its surface, never hides itself, and its part behind the
// surface's own silhouette turns hidden where the true surface turns away.
//
// At the points of a superquadric's own polylines the side its surface turns
// to the camera is told by the surface's normal there (Quadric::GetNormals),
// as long as the ray meets the surface more than kGrazing away from its
// tangent plane; nearer its own silhouette, at an edge, or for a shape that is
// not convex, by the inside-outside function as between them.
//
// A segment is tested at points at most kSampleSpacing pixels apart along its
// drawn line; between two that differ the change is found by bisection to
// kChangeTolerance pixels. A hidden stretch shorter than the spacing (a line
// that grazes a silhouette) may be missed, within a pixel of the silhouette.
//
// The camera looks from the origin of camera space; with a projection that
// keeps w constant (orthographic) the rays are parallel to -z instead. Safe
// to use from several threads at once: everything is fixed at construction.
class HiddenLines {
public:
    static constexpr double kSampleSpacing = 1.0;
    static constexpr double kChangeTolerance = 1.0 / 16;
    // Of the ray's parameter, 1 at the point.
    static constexpr double kOwnMargin = 1e-5;
    // Of the cosine between the camera's ray and the surface's normal.
    static constexpr double kGrazing = 0.02;
    // Points of a run that PointStates tries against the solids together.
    static constexpr int kRun = PointRun::kSize;

    // A stretch of a segment, from and to as parameters of its drawn line
    // (0 at its first end, 1 at its second).
    struct Piece {
        double from;
        double to;
        bool hidden;
    };

    // wireframes: the items the renderer draws, in its order; the
    // superquadrics among them hide. An item may be drawn with only every
    // n-th of its polylines (a coarse picture, SparseWireframe): its entry in
    // polylineSteps is then n, polyline i of what is drawn being polyline
    // i x n of the wireframe; without an entry, 1.
    HiddenLines(const Camera& camera, const std::vector<const Wireframe*>& wireframes,
                const std::vector<int>& polylineSteps = {});

    // Segment point .. point + 1 of polyline i of item, a and b its points in
    // the wireframe's coordinates, drawn from p to q (normalized coordinates,
    // already cut to the view volume): its stretches in order, from 0 to 1,
    // hidden and visible by turns.
    void Split(int item, int polyline, int point, const Vector3& a, const Vector3& b,
               const Vector3& p, const Vector3& q, std::vector<Piece>& pieces) const;
    // The same for a walk along a polyline: atA says that p is a itself (not
    // cut) and atB that q is b, so that their own surface points are the
    // points themselves; carry holds whether a is hidden when the segment
    // before found it (1 or 0; -1 when unknown) and is left holding b's
    // (-1 when q is not b).
    void Split(int item, int polyline, int point, const Vector3& a, const Vector3& b,
               const Vector3& p, const Vector3& q, bool atA, bool atB, int& carry,
               std::vector<Piece>& pieces) const;

    // The same with what is known of the ends: stateA is 1 or 0 when p is a
    // itself and hidden or not (IsPointHidden), -1 when p is some other point
    // of the segment; stateB likewise for q and b.
    // With ownSettled (SettledFacing gave 0) its own surface is not tested
    // between the ends.
    void Split(int item, int polyline, int point, const Vector3& a, const Vector3& b,
               const Vector3& p, const Vector3& q, int stateA, int stateB,
               std::vector<Piece>& pieces, bool ownSettled = false) const;
    // Whether item's own surface faces the camera alike all along the
    // segment of its polyline from point a to the next point b (normals na
    // and nb, as IsPointHidden): 1 when it turns away from the camera all
    // along (the segment is hidden whole), 0 when it faces it all along or the
    // item has no surface of its own, -1 when that cannot be told. Along a
    // meridian or a parallel the normal turns one way only, so it stays
    // within the angle between na and nb; with the turn of the camera's ray
    // over the segment that bounds how far the cosine between them moves.
    int SettledFacing(int item, const Vector3& a, const Vector3& b, const Vector3& na,
                      const Vector3& nb) const;
    // Whether a segment from p to q (normalized coordinates) is short enough
    // that Split tests it at its ends only.
    bool IsShort(const Vector3& p, const Vector3& q) const {
        return IsShortStep(q.x() - p.x(), q.y() - p.y());
    }
    // The same for a segment reaching dx and dy (normalized) across.
    bool IsShortStep(double dx, double dy) const {
        return !(std::max(std::fabs(dx) * m_halfWidth, std::fabs(dy) * m_halfHeight) >
                 kSampleSpacing);
    }

    // Whether a point of one of item's polylines is hidden, a being the
    // point in the wireframe's coordinates and normal its normal there
    // (GetNormals; (0, 0, 0) when unknown).
    bool IsPointHidden(int item, const Vector3& a, const Vector3& normal) const;
    // IsPointHidden of count such points at once, 1 or 0 into states: a
    // superquadric is tried only for the points of a run of neighbours
    // whose rays may come near it.
    void PointStates(int item, int count, const Vector3* points, const Vector3* normals,
                     signed char* states) const;
    // The normals of count points of polyline i of item from first on, as
    // Quadric::GetNormals gives them; false, and normals left alone, for an
    // item that is no superquadric.
    bool GetNormals(int item, int polyline, int first, int count, Vector3* normals) const;

    // Whether the point n (normalized coordinates) of that segment is hidden.
    bool IsHidden(int item, int polyline, int point, const Vector3& a, const Vector3& b,
                  const Vector3& n) const;

    // The camera-space point of n, and where the camera's ray to it starts.
    void ToCamera(const Vector3& n, double (&c)[3]) const;
    void EyeFor(const double (&c)[3], double (&eye)[3]) const;

    const std::vector<SuperquadricSolid>& GetSolids() const { return m_solids; }

private:
    struct Item {
        double cameraFrom[3][4]; // wireframe coordinates to camera space
        const Quadric* quadric;  // null for lines and the box
        int solid;               // its own solid, or -1
        int polylineStep;        // of the polylines drawn
        // In the wireframe's coordinates: where the camera's rays start, or
        // for parallel rays the opposite of their direction.
        double eye[3];
    };

    // Item's point of wireframe coordinates in camera space.
    static void Transform(const Item& item, const Vector3& p, double (&c)[3]);
    // surface: the own surface point in camera space when it is known (an
    // end of the segment), else null.
    void RunStates(const Item& item, int count, const Vector3* points, const Vector3* normals,
                   signed char* states) const;
    // The states of the run's points by their own surface.
    void OwnStates(const SuperquadricSolid& own, const PointRun& run, signed char* states) const;
    // Whether every point of the drawn line from p to q (normalized
    // coordinates) is behind another solid than item's own (1), none is (0),
    // or that cannot be told at once (-1).
    int WholeState(const Item& item, const Vector3& p, const Vector3& q) const;
    // Whether the camera-space point c, of item, is behind another solid.
    bool BehindOthers(const Item& item, const double (&c)[3], const double (&eye)[3]) const;
    // testOwn false leaves the own surface out.
    bool HiddenAt(const Item& item, int polyline, int point, const double (&a)[3],
                  const double (&b)[3], const Vector3& n, bool testOwn = true) const;
    // The cosine between the normal at a and the camera's ray arriving at
    // a, unit coordinates; 0 without a normal.
    double FacingCosine(const Item& item, const Vector3& a, const Vector3& normal) const;

    std::vector<Item> m_items;
    std::vector<SuperquadricSolid> m_solids;
    double m_unproject[4][4] = {}; // the projection's inverse
    double m_wSign = -1;           // the sign of w in front of the camera
    bool m_parallel = false;       // orthographic rays
    double m_eyeDistance = 0;      // how far back a parallel ray starts
    double m_halfWidth = 0;        // the viewport's pixels per normalized unit
    double m_halfHeight = 0;
};
