#pragma once

#include "math/Matrix4.h"
#include "math/Vector3.h"
#include "platform/core/CRect.h"
#include "platform/draw/CBitmap.h"
#include "platform/draw/CDC.h"
#include "platform/window/CScrollView.h"

class COskeltDoc;
class ParametersEditor;

// The view of the scene: the camera, the off-screen picture the scene is drawn
// into, and the mouse and menu handlers that move the camera.
//
// Camera space: the camera sits at the origin looking along -z, x right, y up.
// A wireframe point goes through the wireframe's transform, m_rotation (about
// the world origin, in camera-fixed axes), then Translation(0, 0, -m_distance)
// and m_projection. Normalized coordinates are the result divided by |w|:
// x and y in [-1, 1] across the viewport, z from 0 (near plane) to -1 (far).
class COskeltView : public CScrollView {
    DECLARE_DYNCREATE(COskeltView)
    DECLARE_MESSAGE_MAP()

public:
    // The commands the view handles (the application's resources use the same ids).
    enum : UINT { ID_VIEW_INITIALIZE = 32771, ID_VIEW_PARAMETERS = 32774 };

    // The horizontal field of view, pi / 6.
    static constexpr double kFieldOfView = 0.5235987755982988;
    // The margin between the picture's edge and the viewport, in pixels.
    static constexpr int kMargin = 16;

    COskeltView();
    ~COskeltView() override;

    COskeltDoc* GetDocument() const;

    // Who runs View > Parameters; without one the command does nothing. Not owned.
    void SetParametersEditor(ParametersEditor* editor) { m_parametersEditor = editor; }

    // The viewport for the document's picture size: 16 pixels in from every
    // edge. Without a document the rectangle is left unset.
    CRect ComputeViewport() const;
    // m_projection from m_viewport, m_zNear and m_zFar.
    void SetupProjection();
    // Places the camera for the document's scene size. Requests no repaint.
    void InitializeCamera();
    // Marks the picture out of date and asks for a repaint, without erasing.
    void InvalidatePicture();

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;

    // Clips a-b (normalized coordinates) to the view volume and draws what is
    // left into dc with its selected pen. Ends that are not finite (a point at
    // w = 0) draw nothing.
    void DrawSegment(CDC& dc, Vector3 a, Vector3 b);

    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnMouseWheel(UINT flags, short zDelta, CPoint point) override;

    // The keyboard's camera, through the handlers above and the command route:
    // Left, Right, Up and Down turn the scene as a drag of 10 pixels that way
    // does (1 pixel with Shift); + and = move the camera as a notch of the wheel
    // away from the user does, - as one towards; Home is View > Initialize. Page
    // Up, Page Down and the arrows with Ctrl scroll the picture. While a drag is
    // in progress the arrows turn nothing: the mouse has the scene.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    void OnInitialize();
    void OnParameters();

    // The camera state, for the frame and for tests.
    double GetZNear() const { return m_zNear; }
    double GetZFar() const { return m_zFar; }
    double GetDistance() const { return m_distance; }
    double GetMinDistance() const { return m_minDistance; }
    const Matrix4& GetRotation() const { return m_rotation; }
    const Matrix4& GetProjection() const { return m_projection; }
    const CRect& GetViewport() const { return m_viewport; }
    bool IsDragging() const { return m_dragging; }
    bool IsPictureValid() const { return m_pictureValid; }
    // The off-screen picture; empty when it could not be made (an absurd size).
    const CBitmap& GetPicture() const { return m_picture; }
    bool HasPicture() const { return m_picture.IsValid(); }

private:
    void RebuildPicture(COskeltDoc& doc);

    double m_zNear = 0;
    double m_zFar = 0;
    double m_distance = 0;
    double m_minDistance = 0;
    Matrix4 m_rotation;
    Matrix4 m_projection;
    CRect m_viewport;
    CPoint m_lastPoint;
    bool m_dragging = false;
    bool m_pictureValid = false;
    CBitmap m_picture;
    CDC m_pictureDC;

    ParametersEditor* m_parametersEditor = nullptr;
};
