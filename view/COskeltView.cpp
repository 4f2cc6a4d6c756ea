#include "view/COskeltView.h"

#include "platform/draw/CBrush.h"
#include "platform/draw/GdiConstants.h"
#include "platform/window/VirtualKeys.h"
#include "scene/COskeltDoc.h"
#include "view/BackgroundRebuild.h"
#include "view/CameraJson.h"
#include "view/ParametersEditor.h"
#include "view/ViewVolume.h"
#include "view/WireframeRenderer.h"
#include "view/WorkerThreads.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <numbers>

namespace {

// A background rebuild has finished or failed.
constexpr UINT kRebuiltMessage = WM_APP + 1;

// A picture of more points than this takes long enough to rebuild to show the
// busy cursor. Below it the cursor would only flicker during a drag.
constexpr std::int64_t kBusyPointCount = 250000;

// A drag of a scene of more points than this may draw a coarser picture
// (every step-th polyline of its larger wireframes) when the exact one would
// not fit a frame. The dense scenes (about a million points) never do.
constexpr std::int64_t kCoarsePointCount = 2000000;
// At most every step-th polyline is left out.
constexpr int kMaxDragStep = 64;

std::int64_t PointCount(const COskeltDoc& doc, std::int64_t stopAbove = kBusyPointCount) {
    return ScenePicture::CountPoints(doc, stopAbove);
}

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

COskeltView::COskeltView() = default;

COskeltView::~COskeltView() {
    m_rebuild.reset();
    // The context goes before the picture it holds.
    m_pictureDC.DeleteDC();
    m_picture.DeleteObject();
}

COskeltDoc* COskeltView::GetDocument() const {
    return dynamic_cast<COskeltDoc*>(m_pDocument);
}

WireframeRenderer& COskeltView::Renderer() {
    if (m_renderer == nullptr) {
        m_threads = std::make_unique<WorkerThreads>();
        m_renderer = std::make_unique<WireframeRenderer>(*m_threads);
    }
    return *m_renderer;
}

void COskeltView::SetRenderChunkSegments(int segments) {
    Renderer().SetChunkSegments(segments);
}

BackgroundRebuild& COskeltView::BackgroundThread() {
    if (m_rebuild == nullptr) {
        // Told on the rebuild's thread: the window takes the picture on its own.
        m_rebuild = std::make_unique<BackgroundRebuild>(Renderer(),
                                                        [this] { PostMessage(kRebuiltMessage); });
    }
    return *m_rebuild;
}

void COskeltView::SetBackgroundRebuild(bool background) {
    if (!background) {
        StopBackgroundRebuild();
        // A picture of a new scale that the background had not finished.
        if (m_initialized && !(PictureScale() == m_pixelScale)) {
            RenewPicture();
            InvalidatePicture();
        }
    }
    m_background = background;
}

void COskeltView::SetScale(double ratio) {
    m_scale = ratio;
    OnDevicePixelRatioChanged();
}

double COskeltView::AskedRatio() const {
    if (m_scale > 0) {
        return m_scale;
    }
    return std::clamp(GetDevicePixelRatio(), PixelScale::kMinRatio, PixelScale::kMaxRatio);
}

CSize COskeltView::GetPictureSize() const {
    const COskeltDoc* doc = GetDocument();
    return doc != nullptr ? m_pixelScale.Size(LogicalPictureSize()) : CSize();
}

void COskeltView::SetHiddenLines(HiddenLineMode mode) {
    if (mode == m_hiddenLines) {
        return;
    }
    m_hiddenLines = mode;
    if (m_initialized) {
        InvalidatePicture();
    }
}

void COskeltView::SetSmoothLines(bool smooth) {
    if (smooth == m_smoothLines) {
        return;
    }
    m_smoothLines = smooth;
    if (m_initialized) {
        InvalidatePicture();
    }
}

CRect COskeltView::ComputeViewport() const {
    const COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return {};
    }
    return Camera::ComputeViewport(LogicalPictureSize(), m_pixelScale);
}

PixelScale COskeltView::MakePicture(CBitmap& picture, CDC& dc) const {
    // The screen's ratio gives way to 1 when no picture can be made at it.
    return ScenePicture::MakeBitmap(picture, dc, LogicalPictureSize(), AskedRatio(), m_scale == 0);
}

void COskeltView::RenewPicture() {
    m_fittedSize = LogicalPictureSize();
    CDC* windowDC = GetDC();
    // The context goes before the picture it holds.
    m_pictureDC.DeleteDC();
    m_pictureDC.CreateCompatibleDC(windowDC);
    const PixelScale scale = MakePicture(m_picture, m_pictureDC);
    ReleaseDC(windowDC);
    m_pictureDrawn = false;
    SetGeometry(scale);
    SetContentScale(scale.GetRatio());
}

void COskeltView::SetGeometry(const PixelScale& scale) {
    m_askedRatio = AskedRatio();
    m_pixelScale = scale;
    m_camera.SetViewport(ComputeViewport());
    m_camera.SetupProjection();
}

void COskeltView::OnDevicePixelRatioChanged() {
    // While the document changes (a message box of File > Open paints the
    // window) the ratio waits for OnDocumentChanged.
    if (!m_initialized || m_documentChanging || GetDocument() == nullptr ||
        AskedRatio() == m_askedRatio) {
        return;
    }
    StopBackgroundRebuild();
    if (!m_background || !m_pictureDrawn) {
        RenewPicture();
    } else {
        // The background draws into a picture of the new scale while the
        // old one is shown; the two change places when it is done.
        const PixelScale scale =
            BackgroundThread().RenewPicture(LogicalPictureSize(), AskedRatio(), m_scale == 0);
        SetGeometry(scale);
    }
    InvalidatePicture();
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
    m_pictureValid = false;
    ++m_state;
    // A rebuild in the background goes on: its picture is shown when it is
    // done, and the next one starts then from the newest state
    // (CollectBackgroundRebuild). Until then a paint would only show the
    // same picture again, taking the time of a copy from the rebuild.
    if (m_background && IsBackgroundBusy()) {
        return;
    }
    Invalidate(FALSE);
}

bool COskeltView::IsBackgroundBusy() const {
    return m_rebuild != nullptr && m_requestedState != 0 && m_rebuild->IsBusy();
}

void COskeltView::OnInitialUpdate() {
    COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    StopBackgroundRebuild();
    CScrollView::OnInitialUpdate();
    // The scrolled area is the picture in logical pixels, whatever the scale:
    // a window as large as it shows it whole.
    SetScrollSizes(MM_TEXT, LogicalPictureSize(), sizeDefault, sizeDefault);
    RenewPicture();
    InitializeCamera();
    m_cameraPictureSize = doc->GetPictureSize();
    m_cameraSceneSize = doc->GetSceneSize();
    if (m_dragging || m_panButton != 0) {
        m_dragging = false;
        m_panButton = 0;
        ReleaseCapture();
    }
    m_initialized = true;

    InvalidatePicture();
}

void COskeltView::OnDocumentReloaded() {
    COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    StopBackgroundRebuild();
    const CSize size = doc->GetPictureSize();
    if (!(size == m_cameraPictureSize) || !(doc->GetSceneSize() == m_cameraSceneSize)) {
        const Matrix4 rotation = m_camera.GetRotation();
        SetScrollSizes(MM_TEXT, size, sizeDefault, sizeDefault);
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
    if (doc == nullptr || m_pictureValid) {
        return;
    }
    StopBackgroundRebuild();
    // A picture of a new scale that the background had not finished.
    if (!(PictureScale() == m_pixelScale)) {
        RenewPicture();
    }
    RebuildPicture(m_pictureDC, *doc);
    m_pictureValid = true;
    m_pictureDrawn = true;
}

void COskeltView::DrawPictureInto(CDC& dc, bool background) {
    COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    // The renderer is the background thread's while it draws.
    StopBackgroundRebuild();
    if (!m_pictureValid) {
        // The stopped rebuild starts again at the next paint.
        Invalidate(FALSE);
    }
    RebuildPicture(dc, *doc, background);
}

void COskeltView::OnDocumentChanging() {
    StopBackgroundRebuild();
    m_documentChanging = true;
}

void COskeltView::OnDocumentChanged() {
    m_documentChanging = false;
    OnDevicePixelRatioChanged();
    if (!m_pictureValid) {
        Invalidate(FALSE);
    }
}

void COskeltView::OnDraw(CDC* dc) {
    COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    if (!m_background) {
        if (!m_pictureValid) {
            std::optional<CWaitCursor> busy;
            if (PointCount(*doc) > kBusyPointCount) {
                busy.emplace();
            }
            UpdatePicture();
        }
    } else if (!m_pictureValid && !m_documentChanging) {
        CollectBackgroundRebuild(false);
        if (!m_pictureValid && m_requestedState != m_state && StartBackgroundRebuild(*doc)) {
            // A rebuild that started at once may be done within the frame.
            m_rebuild->WaitWhileBusy(std::chrono::milliseconds(m_frameWaitMilliseconds));
            CollectBackgroundRebuild(false);
        }
        // As a rebuild within the paint would: for a large scene only, so that
        // the cursor does not flicker through the drag of a small one.
        if (!m_pictureValid && !m_busy.has_value() && PointCount(*doc) > kBusyPointCount) {
            m_busy.emplace();
        }
    }
    if (m_pictureValid) {
        m_busy.reset();
    }
    if (m_pictureDrawn) {
        const CSize size = m_picture.GetSize();
        dc->BitBlt(0, 0, size.cx, size.cy, &m_pictureDC, 0, 0, SRCCOPY);
    }
}

bool COskeltView::IsRebuilding() const {
    return m_background && m_requestedState != 0 && !m_pictureValid;
}

ScenePicture::Style COskeltView::PictureStyle(int step) const {
    return {m_pixelScale, m_smoothLines, m_hiddenLines, m_threadCount, step};
}

void COskeltView::RebuildPicture(CDC& dc, const COskeltDoc& doc, bool background) {
    const ScenePicture picture(doc, LogicalPictureSize(), m_camera, PictureStyle(1));
    picture.Draw(dc, background ? GetSysColorBrush(COLOR_WINDOW) : nullptr, Renderer());
}

bool COskeltView::StartBackgroundRebuild(COskeltDoc& doc) {
    BackgroundRebuild& rebuild = BackgroundThread();
    const int step = DragStep(doc);
    m_coarse = m_coarse || step > 1;
    const bool atOnce = rebuild.Request(
        ScenePicture(doc, LogicalPictureSize(), m_camera, PictureStyle(step)), m_state);
    m_requestedState = m_state;
    return atOnce;
}

bool COskeltView::CollectBackgroundRebuild(bool newScale) {
    if (m_rebuild == nullptr) {
        return false;
    }
    // A paint has made its picture for the scale shown: the picture of
    // another is taken outside it, when its message comes.
    const PixelScale shown = PictureScale();
    const BackgroundRebuild::Handover handover =
        m_rebuild->Take(m_picture, m_pictureDC, newScale ? nullptr : &shown, m_state);
    using Kind = BackgroundRebuild::Handover::Kind;
    if (handover.kind == Kind::none) {
        return false;
    }
    if (handover.kind == Kind::failed) {
        // The next paint tries again, as one within OnDraw would.
        m_requestedState = 0;
        if (handover.error) {
            m_busy.reset();
            std::rethrow_exception(handover.error);
        }
    } else {
        if (handover.swapped) {
            SetContentScale(handover.scale.GetRatio());
        }
        m_pictureDrawn = true;
        // A coarser picture is never the camera's: the drag's end draws the
        // exact one.
        m_pictureValid = handover.state == m_state && handover.step == 1;
    }
    // The camera moved on while the picture was drawn: the next rebuild is of
    // its newest state, the states in between are never drawn.
    if (!m_pictureValid && m_requestedState != m_state && !m_documentChanging) {
        if (COskeltDoc* doc = GetDocument()) {
            StartBackgroundRebuild(*doc);
        }
    }
    return true;
}

void COskeltView::StopBackgroundRebuild() {
    m_busy.reset();
    m_requestedState = 0;
    if (m_rebuild != nullptr) {
        m_rebuild->Stop();
    }
}

LRESULT COskeltView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kRebuiltMessage) {
        return CScrollView::WindowProc(message, wParam, lParam);
    }
    if (m_rebuild == nullptr) {
        return 0;
    }
    const bool failed = m_rebuild->HasFailed();
    // A failure is the next paint's to report; a finished picture is shown.
    if (failed || CollectBackgroundRebuild(true)) {
        if (m_pictureValid) {
            m_busy.reset();
        }
        Invalidate(FALSE);
    }
    return 0;
}

void COskeltView::DrawSegment(CDC& dc, Vector3 a, Vector3 b) {
    if (!a.isFinite() || !b.isFinite()) {
        return;
    }
    if (!ViewVolume::Clip(a, b)) {
        return;
    }
    dc.MoveTo(m_camera.ToPixel(a));
    dc.LineTo(m_camera.ToPixel(b));
}

void COskeltView::OnLButtonDown(UINT flags, CPoint point) {
    if ((flags & MK_LBUTTON) == 0 || m_panButton != 0) {
        return;
    }
    if ((flags & MK_SHIFT) != 0) {
        m_panButton = MK_LBUTTON;
    } else {
        m_dragging = true;
    }
    SetCapture();
    m_lastPoint = point;
}

void COskeltView::OnLButtonUp(UINT /*flags*/, CPoint /*point*/) {
    m_dragging = false;
    if (m_panButton == MK_LBUTTON) {
        m_panButton = 0;
    }
    ReleaseCapture();
    DragEnded();
}

int COskeltView::DragStep(const COskeltDoc& doc) const {
    if ((!m_dragging && m_panButton == 0) || m_rebuild == nullptr) {
        return 1;
    }
    const int step = m_rebuild->CoarseStep(kFrameWaitMilliseconds / 1000.0, kMaxDragStep);
    return step > 1 && PointCount(doc, kCoarsePointCount) > kCoarsePointCount ? step : 1;
}

void COskeltView::DragEnded() {
    if (m_coarse && !m_dragging && m_panButton == 0) {
        m_coarse = false;
        InvalidatePicture();
    }
}

void COskeltView::Drag(CPoint from, CPoint to, UINT button) {
    if (m_dragging || m_panButton != 0) {
        return;
    }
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

void COskeltView::OnMButtonDown(UINT flags, CPoint point) {
    if ((flags & MK_MBUTTON) == 0 || m_dragging || m_panButton != 0) {
        return;
    }
    m_panButton = MK_MBUTTON;
    SetCapture();
    m_lastPoint = point;
}

void COskeltView::OnMButtonUp(UINT /*flags*/, CPoint /*point*/) {
    if (m_panButton == MK_MBUTTON) {
        m_panButton = 0;
        ReleaseCapture();
        DragEnded();
    }
}

void COskeltView::OnMouseMove(UINT flags, CPoint point) {
    const COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    if (m_panButton != 0) {
        if ((flags & m_panButton) == 0) {
            m_panButton = 0;
            ReleaseCapture();
            DragEnded();
            return;
        }
        // The mouse moves in logical pixels, the viewport is in the picture's.
        const double ratio = m_pixelScale.GetRatio();
        const double dx = static_cast<double>(point.x) - m_lastPoint.x;
        const double dy = static_cast<double>(point.y) - m_lastPoint.y;
        m_lastPoint = point;
        if (dx != 0 || dy != 0) {
            m_camera.Pan(dx * ratio, dy * ratio);
            InvalidatePicture();
        }
        return;
    }
    if ((flags & MK_LBUTTON) == 0) {
        m_dragging = false;
        ReleaseCapture();
        DragEnded();
    }
    if (!m_dragging) {
        return;
    }
    if (m_camera.Turn(m_lastPoint, point, doc->GetR())) {
        InvalidatePicture();
    }
    m_lastPoint = point;
}

BOOL COskeltView::OnMouseWheel(UINT /*flags*/, short zDelta, CPoint /*point*/) {
    const COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return FALSE;
    }
    m_camera.Wheel(zDelta, doc->GetD());
    InvalidatePicture();
    return TRUE;
}

void COskeltView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const bool control = (nFlags & MK_CONTROL) != 0;
    const int pixels = (nFlags & MK_SHIFT) != 0 ? 1 : 10;
    // Only the movement of a drag counts, not where it starts.
    const auto turn = [this](int dx, int dy) { Drag(CPoint(0, 0), CPoint(dx, dy)); };
    // One press; false for a key the view has no use for.
    const auto press = [&] {
        switch (nChar) {
        case VK_LEFT:
            control ? OnHScroll(SB_LINELEFT) : turn(-pixels, 0);
            return true;
        case VK_RIGHT:
            control ? OnHScroll(SB_LINERIGHT) : turn(pixels, 0);
            return true;
        case VK_UP:
            control ? OnVScroll(SB_LINEUP) : turn(0, -pixels);
            return true;
        case VK_DOWN:
            control ? OnVScroll(SB_LINEDOWN) : turn(0, pixels);
            return true;
        case VK_PRIOR:
            OnVScroll(SB_PAGEUP);
            return true;
        case VK_NEXT:
            OnVScroll(SB_PAGEDOWN);
            return true;
        case VK_OEM_PLUS:
        case VK_ADD:
            OnMouseWheel(0, WHEEL_DELTA, CPoint());
            return true;
        case VK_OEM_MINUS:
        case VK_SUBTRACT:
            OnMouseWheel(0, -WHEEL_DELTA, CPoint());
            return true;
        case VK_HOME:
            OnCmdMsg(ID_VIEW_INITIALIZE);
            return true;
        case '1':
        case VK_NUMPAD1:
            OnCmdMsg(control ? ID_VIEW_BACK : ID_VIEW_FRONT);
            return true;
        case '3':
        case VK_NUMPAD3:
            OnCmdMsg(control ? ID_VIEW_LEFT : ID_VIEW_RIGHT);
            return true;
        case '7':
        case VK_NUMPAD7:
            OnCmdMsg(control ? ID_VIEW_BOTTOM : ID_VIEW_TOP);
            return true;
        case '9':
        case VK_NUMPAD9:
            OnCmdMsg(ID_VIEW_ISOMETRIC);
            return true;
        case '5':
        case VK_NUMPAD5:
            OnCmdMsg(ID_VIEW_ORTHOGRAPHIC);
            return true;
        default:
            return false;
        }
    };
    for (UINT i = 0; i < nRepCnt; ++i) {
        if (!press()) {
            CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
            return;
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
    ViewParameters values{doc->GetR(), doc->GetD(), m_camera.GetZNear(), m_camera.GetZFar()};
    if (m_parametersEditor->Edit(values) != IDOK) {
        return;
    }
    doc->SetR(values.r);
    doc->SetD(values.d);
    m_camera.SetClippingDistances(values.zNear, values.zFar);
    SetupProjection();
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
    pCmdUI->SetCheck(m_camera.IsOrthographic() ? 1 : 0);
}

void COskeltView::Rotate(int axis, double degrees) {
    Vector3 unit(0, 0, 0);
    unit[std::clamp(axis, 0, 2)] = 1;
    m_camera.Rotate(unit, degrees * (std::numbers::pi / 180));
    InvalidatePicture();
}

void COskeltView::SetRotation(const Matrix4& rotation) {
    m_camera.SetRotation(rotation);
    InvalidatePicture();
}

bool COskeltView::ApplyCamera(std::string_view text, std::string& reason) {
    Camera camera = m_camera;
    if (!CameraJson::Read(text, camera, reason)) {
        return false;
    }
    m_camera = camera;
    InvalidatePicture();
    return true;
}

CSize COskeltView::LogicalPictureSize() const {
    const COskeltDoc* doc = GetDocument();
    if (doc == nullptr) {
        return {};
    }
    CRect client;
    GetClientRect(&client);
    if (m_fitToWindow && client.Width() > 0 && client.Height() > 0) {
        return {client.Width(), client.Height()};
    }
    return doc->GetPictureSize();
}

void COskeltView::SetFitToWindow(bool fit) {
    if (fit == m_fitToWindow) {
        return;
    }
    m_fitToWindow = fit;
    OnSize();
}

void COskeltView::OnSize() {
    const COskeltDoc* doc = GetDocument();
    if (!m_initialized || m_documentChanging || doc == nullptr) {
        return;
    }
    const CSize size = LogicalPictureSize();
    if (size == m_fittedSize) {
        return;
    }
    StopBackgroundRebuild();
    SetScrollSizes(MM_TEXT, size, sizeDefault, sizeDefault);
    RenewPicture();
    InvalidatePicture();
}
