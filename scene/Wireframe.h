#pragma once

#include "math/Matrix4.h"
#include "math/Vector3.h"
#include "platform/core/Colorref.h"

#include <cstdint>

// A drawable object of the scene: polylines of points in the object's own
// coordinates, an object-to-world transform and a pen. Points are computed on
// every call; callers may ask for any point in any order.
//
// Every kind tests its indices the same way, through the virtual calls: the
// polyline index against GetPolylineCount(), then the point index against
// GetPointCount(i). A bad index throws a new CInvalidArgException.
class Wireframe {
public:
    Wireframe();
    virtual ~Wireframe() = 0;

    virtual int GetPolylineCount() const = 0;
    virtual int GetPointCount(int i) const = 0;
    virtual Vector3 GetPoint(int i, int j) const = 0;
    // Points first .. first + count - 1 of polyline i into points[0 .. count - 1],
    // each bit for bit what GetPoint(i, j) gives: the batch form of GetPoint for
    // callers that walk a polyline. The polyline index is tested as GetPoint
    // tests it, then the whole range against GetPointCount(i), before anything
    // is written. Several threads may call it at once on one object.
    virtual void GetPoints(int i, int first, int count, Vector3* points) const;

    // The points of all polylines, a polyline that reports fewer than none
    // counting none (a meridian of a quadric without parallels reports -1).
    // Counting may stop once the total exceeds stopAbove, for callers that
    // only ask whether a scene is large. A kind that knows its count in closed
    // form gives it at once.
    virtual std::int64_t CountPoints(std::int64_t stopAbove = INT64_MAX) const;

    const Matrix4& GetTransform() const { return m_transform; }
    // m_transform becomes m * m_transform: successive calls apply in the
    // order they are made (scale first, then move).
    void ApplyTransform(const Matrix<4, 4>& m);

    void SetColor(COLORREF c) { m_color = c; }
    COLORREF GetColor() const { return m_color; }
    void SetPenWidth(int w) { m_penWidth = w; }
    int GetPenWidth() const { return m_penWidth; }

protected:
    // Copies keep their kind: only the concrete classes copy.
    Wireframe(const Wireframe&) = default;
    Wireframe& operator=(const Wireframe&) = default;

    void CheckPolylineIndex(int i) const;
    void CheckPointIndex(int i, int j) const;
    void CheckPointRange(int i, int first, int count) const;

private:
    Matrix4 m_transform;
    COLORREF m_color = 0;
    int m_penWidth = 1;
};
