#pragma once

#include "math/Matrix4.h"
#include "math/Vector3.h"
#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"
#include "platform/core/CSize.h"
#include "view/PixelScale.h"
#include "view/StandardView.h"

// The camera through which the scene is seen, without any window: its
// placement from the scene's size, the turns of a drag and the moves of the
// wheel, the clipping distances, the projection and the mapping of normalized
// coordinates to the pixels of the viewport.
//
// Camera space: the camera sits at the origin looking along -z, x right, y up.
// A wireframe point goes through the wireframe's transform, m_rotation (about
// the world origin, in camera-fixed axes), then Translation(panX, panY,
// -m_distance) and m_projection. Normalized coordinates are the result divided
// by |w|: x and y in [-1, 1] across the viewport, z from 0 (near plane) to -1
// (far).
//
// The orthographic projection spans what the perspective one spans at the
// depth of the scene's centre, m_distance: the same width and height there,
// so that switching between them keeps the apparent size of what lies at that
// depth, and the wheel, which moves the camera, scales it alike. The pan is in
// world units in the picture's plane, so that a pixel of it is a pixel of
// motion at that depth when it is made.
class Camera {
public:
    // The horizontal field of view, pi / 6.
    static constexpr double kFieldOfView = 0.5235987755982988;
    // The margin between the picture's edge and the viewport, in pixels.
    static constexpr int kMargin = 16;

    // All zeros, as a view before its first initial update.
    Camera() = default;

    // The viewport of a picture of this logical size drawn at scale, in the
    // picture's device pixels: kMargin pixels at scale (rounded) in from
    // every edge of the picture of scale.Size(picture) pixels. At a scale of
    // 1, 16 pixels in from every edge.
    static CRect ComputeViewport(CSize picture, const PixelScale& scale = PixelScale());
    void SetViewport(const CRect& viewport) { m_viewport = viewport; }

    // m_projection from the viewport, m_zNear and m_zFar.
    void SetupProjection();
    // Places the camera in front of a scene of this extent, centred on the
    // origin: clipping distances rounded to six decimals, the projection, the
    // distance, its lower bound and no rotation.
    void Initialize(const Vector3& sceneSize);
    // The clipping distances, as the Parameters dialog sets them; the
    // projection follows only with SetupProjection.
    void SetClippingDistances(double zNear, double zFar);
    // The turn of the scene so far, as a reload keeps it.
    void SetRotation(const Matrix4& rotation) { m_rotation = rotation; }

    // The distance and the pan, as a kept camera gives them back; the
    // projection follows only with SetupProjection.
    void SetDistance(double distance) { m_distance = distance; }
    void SetPan(double x, double y) {
        m_panX = x;
        m_panY = y;
    }
    // The orthographic projection (on) or the perspective one; the
    // projection follows at once.
    void SetOrthographic(bool orthographic);
    // The rotation of the standard view, without pan; distance, clipping
    // distances and projection stay.
    void SetStandardView(StandardView view);
    // Moves the scene in the picture's plane by (dx, dy) pixels of the
    // viewport (x right, y down), one pixel a pixel at the depth of the
    // scene's centre.
    void Pan(double dx, double dy);
    // A turn by angle radians about axis (a unit vector of camera space), on
    // the left of the rotation so far, as a drag turns; entries of the result
    // within rounding of 0, 1 or -1 are made exact.
    void Rotate(const Vector3& axis, double angle);

    // One step of a left-button drag from one mouse position to the next, r
    // radians per pixel: a turn about the screen axis across the drag, on the
    // left of the rotation so far. False, and nothing turned, when the mouse
    // did not move or the angle is beyond the range of a double.
    bool Turn(CPoint from, CPoint to, double r);
    // The wheel turned by zDelta (WHEEL_DELTA a notch, positive away from the user),
    // d world units a notch: nearer to the scene, down to m_minDistance. The
    // orthographic projection follows the distance.
    void Wheel(short zDelta, double d);

    // m_projection x Translation(panX, panY, -m_distance) x m_rotation: what a
    // wireframe's transform is multiplied into to reach clip space.
    Matrix4 GetSceneMatrix() const;
    // Translation(panX, panY, -m_distance) x m_rotation: world to camera space.
    Matrix4 GetViewMatrix() const;

    // The pixel of a point in normalized coordinates (in the viewport's
    // pixels, which are the picture's device pixels): x from -1 to 1 spans the
    // viewport's columns left .. right - 1, y from 1 to -1 its rows top ..
    // bottom - 1; each coordinate plus 0.5, truncated toward zero. z is not used.
    CPoint ToPixel(const Vector3& p) const;

    double GetZNear() const { return m_zNear; }
    double GetZFar() const { return m_zFar; }
    double GetDistance() const { return m_distance; }
    double GetMinDistance() const { return m_minDistance; }
    const Matrix4& GetRotation() const { return m_rotation; }
    const Matrix4& GetProjection() const { return m_projection; }
    const CRect& GetViewport() const { return m_viewport; }
    bool IsOrthographic() const { return m_orthographic; }
    double GetPanX() const { return m_panX; }
    double GetPanY() const { return m_panY; }

private:
    double m_zNear = 0;
    double m_zFar = 0;
    double m_distance = 0;
    double m_minDistance = 0;
    Matrix4 m_rotation;
    Matrix4 m_projection;
    CRect m_viewport;
    double m_panX = 0;
    double m_panY = 0;
    bool m_orthographic = false;
};
