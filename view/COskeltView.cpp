/*
 * Connects the camera, the document, the off-screen picture and the window. Input and commands
 * change the camera and then put the picture out of date; the next OnDraw brings it up to date,
 * within the paint or on a background thread, and shows it. A background rebuild reports back
 * through a posted message that WindowProc hands to m_picture. The mouse, the picture and the
 * geometry all work on the one m_state, which records drags, validity and the rebuild mode.
 * Handlers that replace the picture or let the document change stop a running rebuild first.
 */
#include "view/COskeltView.h"

#include "platform/draw/GdiConstants.h"
#include "platform/window/VirtualKeys.h"
#include "scene/COskeltDoc.h"
#include "view/CameraJson.h"
#include "view/CameraMoves.h"
#include "view/KeyAction.h"
#include "view/MouseDrag.h"
#include "view/ParametersEditor.h"
#include "view/ViewVolume.h"
#include "view/WireframeRenderer.h"

namespace {

// A background rebuild has finished or failed.
constexpr UINT kRebuiltMessage = WM_APP + 1;

} // namespace

IMPLEMENT_DYNCREATE(COskeltView, CScrollView)

BEGIN_MESSAGE_MAP(COskeltView, CScrollView)
ON_COMMAND(ID_VIEW_INITIALIZE, OnInitialize)
ON_COMMAND(ID_VIEW_PARAMETERS, OnParameters)
ON_COMMAND(ID_VIEW_FRONT, OnViewFront)
ON_COMMAND(ID_VIEW_BACK, OnViewBack)
ON_COMMAND(ID_VIEW_LEFT, OnViewLeft)
ON_COMMAND(ID_VIEW_RIGHT, OnViewRight)
ON_COMMAND(ID_VIEW_TOP, OnViewTop)
ON_COMMAND(ID_VIEW_BOTTOM, OnViewBottom)
ON_COMMAND(ID_VIEW_ISOMETRIC, OnViewIsometric)
ON_COMMAND(ID_VIEW_ORTHOGRAPHIC, OnViewOrthographic)
ON_UPDATE_COMMAND_UI(ID_VIEW_ORTHOGRAPHIC, OnUpdateViewOrthographic)
END_MESSAGE_MAP()

COskeltView::COskeltView()
    : m_mouse(m_state, m_camera), m_picture(m_state, *this),
      m_geometry(*this, m_state, m_camera, m_picture) {}

// Members go in the reverse of their declaration, so m_geometry, m_picture and m_mouse are
// destroyed while the m_state and m_camera they were constructed with still exist.
COskeltView::~COskeltView() = default;

COskeltDoc* COskeltView::GetDocument() const {
    // Null without a document and also for one of another class, which is why the callers test the
    // result.
    return dynamic_cast<COskeltDoc*>(m_pDocument);
}

void COskeltView::SetRenderChunkSegments(int segments) {
    m_picture.Renderer().SetChunkSegments(segments);
}

void COskeltView::SetBackgroundRebuild(bool background) {
    // Only turning the background off needs work: its rebuild is stopped, and a picture still at
    // the old scale is made again, since no background rebuild will deliver the new one.
    if (!background) {
        m_picture.Stop();
        // A picture of a new scale that the background had not finished.
        if (m_state.WasInitialized() && !(PictureScale() == GetPixelScale())) {
            RenewPicture();
            InvalidatePicture();
        }
    }
    m_state.SetRebuilds(background ? ViewState::Rebuilds::background
                                   : ViewState::Rebuilds::withinPaint);
}

CSize COskeltView::GetPictureSize() const {
    const COskeltDoc* doc = GetDocument();
    return doc != nullptr ? GetPixelScale().Size(LogicalPictureSize()) : CSize();
}

void COskeltView::SetHiddenLines(HiddenLineMode mode) {
    if (mode == m_hiddenLines) {
        return;
    }
    m_hiddenLines = mode;
    // Before the initial update the mode is only stored; OnInitialUpdate puts the picture out of
    // date itself.
    if (m_state.WasInitialized()) {
        InvalidatePicture();
    }
}

void COskeltView::SetSmoothLines(bool smooth) {
    if (smooth == m_smoothLines) {
        return;
    }
    m_smoothLines = smooth;
    if (m_state.WasInitialized()) {
        InvalidatePicture();
    }
}

void COskeltView::SetupProjection() {
    m_camera.SetupProjection();
}

void COskeltView::InitializeCamera() {
    const COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    m_camera.Initialize(doc->GetSceneSize());
}

void COskeltView::InvalidatePicture() {
    m_picture.Invalidate();
}

void COskeltView::OnInitialUpdate() {
    COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    // Comes before RenewPicture, so that no background rebuild is still drawing when the picture
    // is replaced.
    m_picture.Stop();
    CScrollView::OnInitialUpdate();
    // The scrolled area is the picture in logical pixels, whatever the scale:
    // a window as large as it shows it whole.
    SetScrollSizes(MM_TEXT, LogicalPictureSize(), sizeDefault, sizeDefault);
    RenewPicture();
    InitializeCamera();
    // Kept for OnDocumentReloaded, which leaves the camera alone as long as both sizes are still
    // these.
    m_cameraPictureSize = doc->GetPictureSize();
    m_cameraSceneSize = doc->GetSceneSize();
    // A drag begun before this update does not carry over to the newly placed camera: its state is
    // ended and the mouse given back.
    if (m_state.HasDrag()) {
        m_state.DragCancelled();
        ReleaseCapture();
    }
    m_state.InitialUpdate();

    InvalidatePicture();
}

void COskeltView::OnDocumentReloaded() {
    COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    m_picture.Stop();
    const CSize size = doc->GetPictureSize();
    if (!(size == m_cameraPictureSize) || !(doc->GetSceneSize() == m_cameraSceneSize)) {
        // Taken before InitializeCamera places the camera afresh and put back after it, so that
        // the turn survives.
        const Matrix4 rotation = m_camera.GetRotation();
        SetScrollSizes(MM_TEXT, size, sizeDefault, sizeDefault);
        // When only the scene size differs, the picture still fits and is kept; just the camera is
        // placed again.
        if (!(size == m_cameraPictureSize)) {
            RenewPicture();
        }
        InitializeCamera();
        m_camera.SetRotation(rotation);
        m_cameraPictureSize = size;
        m_cameraSceneSize = doc->GetSceneSize();
    }
    InvalidatePicture();
}

void COskeltView::UpdatePicture() {
    COskeltDoc* doc = GetDocument();
    // Returns at once for a current picture, so calling this repeatedly costs no rebuild.
    if (doc == nullptr || m_state.IsCurrent()) {
        return;
    }
    m_picture.Stop();
    // A picture of a new scale that the background had not finished.
    if (!(PictureScale() == GetPixelScale())) {
        RenewPicture();
    }
    m_picture.Rebuild(*doc);
}

void COskeltView::DrawPictureInto(CDC& dc, bool background) {
    COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    // The renderer is the background thread's while it draws.
    m_picture.Stop();
    if (!m_state.IsCurrent()) {
        // The stopped rebuild starts again at the next paint.
        Invalidate(FALSE);
    }
    m_picture.DrawInto(dc, *doc, background);
}

void COskeltView::OnDocumentChanging() {
    // The rebuild must have ended before the state is told and the caller goes on to change the
    // document. OnDocumentChanged closes the pair.
    m_picture.Stop();
    m_state.DocumentChanging();
}

void COskeltView::OnDocumentChanged() {
    m_state.DocumentChanged();
    OnDevicePixelRatioChanged();
    // Tested last, so that it also sees what the two calls above did to the state.
    if (!m_state.IsCurrent()) {
        Invalidate(FALSE);
    }
}

void COskeltView::OnDraw(CDC* dc) {
    COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    // Asked at every paint in this mode, even when the picture is current; RebuildInBackground is
    // left to decide what there is to do.
    if (m_state.IsBackground()) {
        m_picture.RebuildInBackground(*doc);
    } else if (!m_state.IsCurrent()) {
        // Optional, so that small scenes do not flash the busy cursor. It lives to the end of this
        // branch and so covers the whole of UpdatePicture.
        std::optional<CWaitCursor> busy;
        if (ViewPicture::IsLarge(*doc)) {
            busy.emplace();
        }
        UpdatePicture();
    }
    // Comes after either way of rebuilding. In the background mode this may still be the last
    // finished picture.
    m_picture.Show(*dc);
}

bool COskeltView::IsRebuilding() const {
    // False in the within-paint mode even when the picture is out of date, since nothing runs
    // there between paints.
    return m_state.IsBackground() && m_state.IsRequested() && !m_state.IsCurrent();
}

ScenePicture COskeltView::TakePicture(const COskeltDoc& doc, int step) const {
    // The settings are read at each call, so one that puts nothing out of date when set, such as
    // the thread count, counts from the next picture taken.
    const ScenePicture::Style style{GetPixelScale(), m_smoothLines, m_hiddenLines, m_threadCount,
                                    step};
    return ScenePicture(doc, LogicalPictureSize(), m_camera, style);
}

void COskeltView::PostRebuilt() {
    // Only queues the message and returns; the handling happens later, in WindowProc on the
    // window's thread.
    PostMessage(kRebuiltMessage);
}

void COskeltView::ShowBusy(bool busy) {
    // The cursor object is a member because the busy state outlasts a single paint: it stays until
    // a call with false destroys it.
    if (busy) {
        m_busy.emplace();
    } else {
        m_busy.reset();
    }
}

LRESULT COskeltView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kRebuiltMessage) {
        return CScrollView::WindowProc(message, wParam, lParam);
    }
    // The document is looked up when the message arrives, not when it was posted, and is passed on
    // even if null.
    m_picture.OnRebuilt(GetDocument());
    return 0;
}

void COskeltView::DrawSegment(CDC& dc, Vector3 a, Vector3 b) {
    if (!a.isFinite() || !b.isFinite()) {
        return;
    }
    // Clipping moves the ends in place. They are parameters by value, so the caller's points stay
    // as they were.
    if (!ViewVolume::Clip(a, b)) {
        return;
    }
    dc.MoveTo(m_camera.ToPixel(a));
    dc.LineTo(m_camera.ToPixel(b));
}

void COskeltView::ApplyMouse(const MouseDrag::Effect& effect) {
    // The three wishes are independent, and one event may carry several. The capture keeps the
    // moves of a drag coming when the mouse leaves the window.
    if (effect.capture) {
        SetCapture();
    }
    if (effect.release) {
        ReleaseCapture();
    }
    if (effect.redraw) {
        InvalidatePicture();
    }
}

void COskeltView::OnLButtonDown(UINT flags, CPoint point) {
    ApplyMouse(m_mouse.Press(MK_LBUTTON, flags, point));
}

void COskeltView::OnLButtonUp(UINT /*flags*/, CPoint /*point*/) {
    // The point of release is ignored: a drag's motion comes from OnMouseMove alone.
    ApplyMouse(m_mouse.Release(MK_LBUTTON));
}

void COskeltView::OnMButtonDown(UINT flags, CPoint point) {
    ApplyMouse(m_mouse.Press(MK_MBUTTON, flags, point));
}

void COskeltView::OnMButtonUp(UINT /*flags*/, CPoint /*point*/) {
    ApplyMouse(m_mouse.Release(MK_MBUTTON));
}

void COskeltView::OnMouseMove(UINT flags, CPoint point) {
    if (const COskeltDoc* doc = GetDocument()) {
        ApplyMouse(m_mouse.Move(flags, point, *doc, GetPixelScale().GetRatio()));
    }
}

void COskeltView::Drag(CPoint from, CPoint to, UINT button) {
    if (m_state.HasDrag()) {
        return;
    }
    // Any button but the middle one is treated as the left. The flags hold the button without
    // Shift, so an arrow key pressed with Shift still turns the scene instead of panning it. The
    // move must come before the release, which carries no position.
    if (button == MK_MBUTTON) {
        OnMButtonDown(button, from);
        OnMouseMove(button, to);
        OnMButtonUp(0, to);
    } else {
        OnLButtonDown(button, from);
        OnMouseMove(button, to);
        OnLButtonUp(0, to);
    }
}

BOOL COskeltView::OnMouseWheel(UINT /*flags*/, short zDelta, CPoint /*point*/) {
    const COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return FALSE;
    }
    // The flags and the point play no part, which lets OnKeyDown call this with zeros for them.
    CameraMoves::Wheel(m_camera, *doc, zDelta);
    InvalidatePicture();
    return TRUE;
}

void COskeltView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const KeyAction action = KeyAction::Of(nChar, nFlags);
    const int pixels = (nFlags & MK_SHIFT) != 0 ? 1 : 10;
    // Keystrokes merged into one message are carried out one by one: a repeat count of 3 on an
    // arrow makes three drags of 10 pixels.
    for (UINT i = 0; i < nRepCnt; ++i) {
        switch (action.kind) {
        case KeyAction::none:
            CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
            // Leaves the loop on its first pass, because the base class has been given the whole
            // repeat count.
            return;
        case KeyAction::turn:
            // Only the movement of a drag counts, not where it starts.
            Drag(CPoint(0, 0), CPoint(action.x * pixels, action.y * pixels));
            break;
        case KeyAction::hscroll:
            OnHScroll(action.code);
            break;
        case KeyAction::vscroll:
            OnVScroll(action.code);
            break;
        case KeyAction::wheel:
            // One notch of the wheel is WHEEL_DELTA, and the sign of action.x gives its direction.
            OnMouseWheel(0, static_cast<short>(action.x * WHEEL_DELTA), CPoint());
            break;
        case KeyAction::command:
            // Takes the route of the message map, so that a key and its menu item end in the same
            // handler.
            OnCmdMsg(action.code);
            break;
        }
    }
}

void COskeltView::OnInitialize() {
    InitializeCamera();
    InvalidatePicture();
}

void COskeltView::OnParameters() {
    COskeltDoc* doc = GetDocument();
    if (doc == nullptr || m_parametersEditor == nullptr) {
        return;
    }
    // The editor works on a local copy, so any answer but IDOK leaves the camera and the document
    // as they were.
    ViewParameters values{doc->GetR(), doc->GetD(), m_camera.GetZNear(), m_camera.GetZFar()};
    if (m_parametersEditor->Edit(values) != IDOK) {
        return;
    }
    CameraMoves::SetParameters(m_camera, *doc, values);
    InvalidatePicture();
}

void COskeltView::ShowStandardView(StandardView view) {
    m_camera.SetStandardView(view);
    InvalidatePicture();
}

void COskeltView::OnViewOrthographic() {
    m_camera.SetOrthographic(!m_camera.IsOrthographic());
    InvalidatePicture();
}

void COskeltView::OnUpdateViewOrthographic(CCmdUI* pCmdUI) {
    // Read from the camera each time, so the check mark is also right after ApplyCamera has
    // changed the projection.
    pCmdUI->SetCheck(m_camera.IsOrthographic() ? 1 : 0);
}

void COskeltView::Rotate(int axis, double degrees) {
    CameraMoves::Rotate(m_camera, axis, degrees);
    InvalidatePicture();
}

void COskeltView::SetRotation(const Matrix4& rotation) {
    m_camera.SetRotation(rotation);
    // OnDocumentReloaded sets the camera's rotation directly instead, as it puts the picture out
    // of date itself at its end.
    InvalidatePicture();
}

bool COskeltView::ApplyCamera(std::string_view text, std::string& reason) {
    // A text that cannot be read returns before the picture is put out of date, so it causes no
    // rebuild.
    if (!CameraJson::Read(text, m_camera, reason)) {
        return false;
    }
    InvalidatePicture();
    return true;
}
