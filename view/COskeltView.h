#pragma once

#include "math/Matrix4.h"
#include "math/Vector3.h"
#include "platform/core/CRect.h"
#include "platform/draw/CBitmap.h"
#include "platform/draw/CDC.h"
#include "platform/window/CScrollView.h"
#include "platform/window/CWaitCursor.h"
#include "view/Camera.h"
#include "view/HiddenLineMode.h"
#include "view/MouseDrag.h"
#include "view/PictureGeometry.h"
#include "view/PictureSource.h"
#include "view/PixelScale.h"
#include "view/ScenePicture.h"
#include "view/ViewPicture.h"
#include "view/ViewState.h"

#include <optional>
#include <string>
#include <string_view>

class COskeltDoc;
class ParametersEditor;

// The view of the scene: the camera, the off-screen picture the scene is drawn
// into, and the mouse and menu handlers that move the camera. The camera's
// arithmetic is Camera's; the view holds one and wires it to the document, the
// window and the picture. The picture's size and device pixel ratio, and the
// camera's viewport and projection for them, are PictureGeometry's.
//
// A rebuild of the picture runs on every processor (WireframeRenderer). By
// default it runs within OnDraw, so that a paint after a change shows the new
// picture: the command line and the tests draw this way. With
// SetBackgroundRebuild(true), as the desktop window has it, a paint that finds
// the picture out of date starts a rebuild on a thread of its own and waits at
// most kFrameWaitMilliseconds for it; a rebuild that takes longer leaves the
// paint showing the last finished picture (under the busy cursor, for a scene
// large enough to have it within a paint too), and the window repaints when
// it is done. A newer camera state does not cancel the rebuild in progress:
// that one is finished and shown, and the next starts from the newest state
// there is then, so that during a drag the window shows pictures at the rate
// they can be drawn and never one older than about two rebuilds. The view
// stops every rebuild at once before its document changes
// (OnDocumentChanging), and before the picture's size or scale does.
//
// A drag (turning or panning) of a scene of more than two million points,
// whose exact picture would not be drawn within a frame, draws coarser ones:
// every k-th polyline of its larger wireframes, k from the time the last
// rebuild took, so that a rebuild fits a frame. Such a picture is never valid
// (IsPictureValid); the drag's end draws the exact one.
//
// The picture is drawn at the device pixel ratio of the screen the window is
// on (or at a ratio given with SetScale), in that screen's pixels: the
// document's picture size, the margin and the pens times the ratio
// (PixelScale), and the frame round(ratio) pixels wide inside the viewport's
// edge, so that at a whole ratio it covers the pixels the frame of a 1x
// picture scaled up would. The mouse and the keys move in logical pixels
// whatever the ratio, and at a ratio of 1 the picture is the plain one. When
// the window moves to a screen of another ratio the picture is drawn again at
// that one; a window whose picture cannot be made at its screen's ratio (too
// large) draws it at 1, which Qt then scales, as it does every picture on
// such a screen. While the background draws the picture of a new ratio the
// window goes on showing the old one, scaled.
//
// Smooth lines (SetSmoothLines) draw the same lines with the same pens,
// antialiased (CDC::SetSmoothLines); the frame stays crisp.
class COskeltView : public CScrollView, public PictureSource, private ViewPicture::Host {
    DECLARE_DYNCREATE(COskeltView)
    DECLARE_MESSAGE_MAP()

public:
    // The commands the view handles (the application's resources use the same ids).
    enum : UINT {
        ID_VIEW_INITIALIZE = 32771,
        ID_VIEW_PARAMETERS = 32774,
        // View > Standard Views, in StandardView's order, and View > Orthographic.
        ID_VIEW_FRONT = 32800,
        ID_VIEW_BACK = 32801,
        ID_VIEW_LEFT = 32802,
        ID_VIEW_RIGHT = 32803,
        ID_VIEW_TOP = 32804,
        ID_VIEW_BOTTOM = 32805,
        ID_VIEW_ISOMETRIC = 32806,
        ID_VIEW_ORTHOGRAPHIC = 32807,
    };

    // How long a paint waits for a rebuild in the background: about a frame.
    static constexpr int kFrameWaitMilliseconds = ViewPicture::kFrameWaitMilliseconds;

    COskeltView();
    ~COskeltView() override;

    COskeltDoc* GetDocument() const override;

    // Who runs View > Parameters; without one the command does nothing. Not owned.
    void SetParametersEditor(ParametersEditor* editor) { m_parametersEditor = editor; }

    // Rebuilds in the background (see above) or within OnDraw.
    void SetBackgroundRebuild(bool background);
    // How long a paint waits for a rebuild in the background; a test that
    // must not depend on the machine's speed waits longer than a frame.
    void SetFrameWaitMilliseconds(int milliseconds) {
        m_picture.SetFrameWaitMilliseconds(milliseconds);
    }
    bool IsBackgroundRebuild() const { return m_state.IsBackground(); }
    // Threads a rebuild uses; 0 (the default) follows the machine.
    void SetRenderThreadCount(int count) { m_threadCount = count; }
    // Segments in a chunk of a rebuild's work (WireframeRenderer), for tests
    // that want a small scene on several threads. Smooth wide lines blend each
    // chunk's joints once, so the chunks' size is part of their picture.
    void SetRenderChunkSegments(int segments);

    // The device pixel ratio to draw at, from PixelScale::kMinRatio to
    // kMaxRatio; 0 (the default) follows the screen of the view's window,
    // which without a window is 1. Takes effect at once after the initial
    // update, as a move to another screen does.
    void SetScale(double ratio) { m_geometry.SetScale(ratio); }
    double GetScale() const { return m_geometry.GetScale(); }
    // The scale the camera and the next rebuild draw at.
    const PixelScale& GetPixelScale() const { return m_geometry.GetPixelScale(); }
    // The size of the picture in its pixels: the document's picture size at
    // GetPixelScale(), also when the picture could not be made.
    CSize GetPictureSize() const override;

    // What becomes of the parts of lines that a superquadric hides
    // (HiddenLines): drawn (the default), dimmed or left out; a change draws
    // the picture again. Off, every picture is the plain one.
    void SetHiddenLines(HiddenLineMode mode);
    HiddenLineMode GetHiddenLines() const { return m_hiddenLines; }

    // The picture made at the size of the window's client area (in its
    // device pixels) instead of the document's picture size, following every
    // resize with the camera kept; off by default.
    void SetFitToWindow(bool fit) { m_geometry.SetFitToWindow(fit); }
    bool IsFitToWindow() const { return m_geometry.IsFitToWindow(); }
    void OnSize() override { m_geometry.OnSize(); }

    // Antialiased lines (off by default); a change draws the picture again.
    void SetSmoothLines(bool smooth);
    bool IsSmoothLines() const { return m_smoothLines; }

    // The viewport for the document's picture size at GetPixelScale(): 16
    // pixels in from every edge at a scale of 1. Without a document the
    // rectangle is left unset.
    CRect ComputeViewport() const { return m_geometry.ComputeViewport(); }
    // The projection from the viewport, zNear and zFar.
    void SetupProjection();
    // Places the camera for the document's scene size. Requests no repaint.
    void InitializeCamera();
    // Marks the picture out of date and asks for a repaint, without erasing.
    void InvalidatePicture();

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    void OnDevicePixelRatioChanged() override { m_geometry.OnDevicePixelRatioChanged(); }
    void OnDocumentChanging() override;
    void OnDocumentChanged() override;
    // After the document was read again from its file: when the picture size
    // and the scene size are those the camera was placed for, the camera
    // stays as the user left it (turn, distance, zNear, zFar) and so do the
    // scroll position and the picture, until the new one is drawn; otherwise
    // the camera is placed as on an initial update, keeping only its turn. A
    // drag in progress goes on.
    void OnDocumentReloaded() override;

    // Brings the off-screen picture up to date now, on this thread, as a
    // paint within OnDraw would (a rebuild in the background is stopped
    // first): what the window shows once painted. Failures of the rebuild
    // (CException) reach the caller.
    void UpdatePicture() override;
    // Draws the picture of the camera's state into dc, as a rebuild draws it
    // into the off-screen picture: for a context of another kind, such as an
    // SVG picture (CSvgDC). Failures reach the caller.
    // Without background, the picture is not cleared first: what is drawn
    // is drawn over what dc holds (an SVG picture then has no background).
    void DrawPictureInto(CDC& dc, bool background = true) override;

    // Clips a-b (normalized coordinates) to the view volume and draws what is
    // left into dc with its selected pen. Ends that are not finite (a point at
    // w = 0) draw nothing. The straightforward form of what a rebuild does for
    // every segment.
    void DrawSegment(CDC& dc, Vector3 a, Vector3 b);

    // A left-button drag turns the scene; with Shift held at the press, and
    // a middle-button drag, it pans it: one pixel of drag a pixel of motion
    // at the depth of the scene's centre.
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMButtonDown(UINT flags, CPoint point) override;
    void OnMButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnMouseWheel(UINT flags, short zDelta, CPoint point) override;
    // A whole drag through the handlers above, exactly as the mouse makes
    // it: button (MK_LBUTTON turns, MK_MBUTTON pans) pressed at from, moved
    // to to and released there. A drag in progress is left alone: the press
    // and release would end it and move the point its next step is measured
    // from.
    void Drag(CPoint from, CPoint to, UINT button = MK_LBUTTON);

    // The keyboard's camera, through the handlers above and the command route:
    // Left, Right, Up and Down turn the scene as a drag of 10 pixels that way
    // does (1 pixel with Shift); + and = move the camera as a notch of the wheel
    // away from the user does, - as one towards; Home is View > Initialize. Page
    // Up, Page Down and the arrows with Ctrl scroll the picture. While a drag is
    // in progress the arrows turn nothing: the mouse has the scene. The
    // digits, on the keypad or the top row, are the standard views: 1 Front,
    // 3 Right, 7 Top, with Ctrl Back, Left and Bottom, 9 Isometric; 5 is View >
    // Orthographic.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    void OnInitialize();
    void OnParameters();
    void OnViewFront() { ShowStandardView(StandardView::front); }
    void OnViewBack() { ShowStandardView(StandardView::back); }
    void OnViewLeft() { ShowStandardView(StandardView::left); }
    void OnViewRight() { ShowStandardView(StandardView::right); }
    void OnViewTop() { ShowStandardView(StandardView::top); }
    void OnViewBottom() { ShowStandardView(StandardView::bottom); }
    void OnViewIsometric() { ShowStandardView(StandardView::isometric); }
    // Turns the orthographic projection on or off.
    void OnViewOrthographic();
    void OnUpdateViewOrthographic(CCmdUI* pCmdUI);
    // The standard view's rotation, without pan; the rest of the camera stays.
    void ShowStandardView(StandardView view);
    // Turns the scene by degrees about the camera's x (0), y (1) or z (2)
    // axis, on the left of the rotation so far as a drag turns it.
    void Rotate(int axis, double degrees);
    // The camera of a kept state (CameraJson: turn, distance, pan,
    // projection, zNear, zFar); the viewport and the wheel's bound stay. False,
    // with the reason and nothing changed, when text holds none.
    bool ApplyCamera(std::string_view text, std::string& reason);
    // The turn of the scene, as a reload keeps it; the rest of the camera stays.
    void SetRotation(const Matrix4& rotation);

    // The camera state, for the frame and for tests.
    const Camera& GetCamera() const override { return m_camera; }
    double GetZNear() const { return m_camera.GetZNear(); }
    double GetZFar() const { return m_camera.GetZFar(); }
    double GetDistance() const { return m_camera.GetDistance(); }
    double GetMinDistance() const { return m_camera.GetMinDistance(); }
    const Matrix4& GetRotation() const { return m_camera.GetRotation(); }
    const Matrix4& GetProjection() const { return m_camera.GetProjection(); }
    const CRect& GetViewport() const { return m_camera.GetViewport(); }
    bool IsDragging() const { return m_state.IsTurning(); }
    bool IsPanning() const { return m_state.IsPanning(); }
    bool IsPictureValid() const { return m_state.IsCurrent(); }
    // The picture holds a finished rebuild of the document, of its current
    // state (IsPictureValid) or of an earlier one.
    bool IsPictureDrawn() const { return m_state.IsDrawn(); }
    // The picture shown is not the camera's, and a rebuild in the background
    // is under way (of this or an older state) or waits to start.
    bool IsRebuilding() const;
    // The rebuild last asked for has begun (a newer request would not replace it).
    bool HasRebuildBegun() const { return m_picture.HasRebuildBegun(); }
    // The off-screen picture; empty when it could not be made (an absurd size).
    const CBitmap& GetPicture() const override { return m_picture.GetBitmap(); }
    bool HasPicture() const { return m_picture.GetBitmap().IsValid(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CSize LogicalPictureSize() const { return m_geometry.LogicalPictureSize(); }
    void RenewPicture() { m_geometry.RenewPicture(); }
    // The scale the picture is shown at: behind GetPixelScale() while the
    // background draws the first picture of a new one.
    const PixelScale& PictureScale() const { return m_picture.GetShownScale(); }
    // What the mouse's drag asks for: capture, release, a new picture.
    void ApplyMouse(const MouseDrag::Effect& effect);

    // ViewPicture::Host.
    ScenePicture TakePicture(const COskeltDoc& doc, int step) const override;
    void Repaint() override { Invalidate(FALSE); }
    void PostRebuilt() override;
    void ShowBusy(bool busy) override;
    void ShowScale(double ratio) override { SetContentScale(ratio); }

    ViewState m_state;
    Camera m_camera;
    bool m_smoothLines = false;
    HiddenLineMode m_hiddenLines = HiddenLineMode::showAll;
    // The picture and scene sizes the camera was last placed for.
    CSize m_cameraPictureSize;
    Vector3 m_cameraSceneSize;
    MouseDrag m_mouse;
    ParametersEditor* m_parametersEditor = nullptr;
    int m_threadCount = 0;
    std::optional<CWaitCursor> m_busy;
    ViewPicture m_picture;
    PictureGeometry m_geometry;
};
