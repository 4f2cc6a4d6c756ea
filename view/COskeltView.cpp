#include "view/COskeltView.h"

#include "platform/core/CException.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/CPen.h"
#include "platform/draw/GdiConstants.h"
#include "platform/window/VirtualKeys.h"
#include "scene/COskeltDoc.h"
#include "view/BandPainter.h"
#include "view/CameraJson.h"
#include "view/HiddenLines.h"
#include "view/ParametersEditor.h"
#include "view/PenPalette.h"
#include "view/PixelPolylines.h"
#include "view/SparseWireframe.h"
#include "view/ViewVolume.h"
#include "view/WireframeRenderer.h"
#include "view/WorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <numbers>
#include <thread>
#include <utility>
#include <vector>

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
// Wireframes of more polylines than this are the ones thinned; the axes and
// the box stay whole.
constexpr int kCoarseMinPolylines = 64;
// At most every step-th polyline is left out.
constexpr int kMaxDragStep = 64;

// The points of the document, counted as far as stopAbove.
std::int64_t PointCount(const COskeltDoc& doc, std::int64_t stopAbove = kBusyPointCount) {
    std::int64_t points = 0;
    for (int i = 0; i < doc.GetWireframeCount() && points <= stopAbove; ++i) {
        points += doc.GetWireframe(i)->CountPoints(stopAbove - points);
    }
    return points;
}

// What a rebuild needs, taken from the view and the document on the
// application's thread: a rebuild in the background reads nothing else of
// them but the wireframes' geometry.
struct Snapshot {
    std::uint64_t state = 0;
    // In the picture's pixels, at scale.
    CSize size;
    PixelScale scale;
    Camera camera;
    std::vector<WireframeRenderer::Item> items;
    using Pen = BandPainter::Pen;
    // Their widths at scale, their colours on the window's background.
    std::vector<Pen> pens;
    COLORREF frameColor = RGB(0, 0, 0);
    bool smooth = false;
    int threadCount = 0;
    HiddenLineMode hiddenLines = HiddenLineMode::showAll;
    // The picture's background: what dimmed lines are mixed with.
    COLORREF background = 0;
    // Every step-th polyline of the larger wireframes, which sparse holds.
    int step = 1;
    std::vector<std::shared_ptr<const Wireframe>> sparse;
    // Of each item, the document's wireframe and the step of its polylines:
    // what the hidden lines are found from.
    std::vector<const Wireframe*> wireframes;
    std::vector<int> polylineSteps;
};

// The palette is the application thread's to read: so is the background.
Snapshot TakeSnapshot(const COskeltDoc& doc, CSize pictureSize, const Camera& camera,
                      const PixelScale& scale, bool smooth, int threadCount,
                      HiddenLineMode hiddenLines, int step = 1) {
    Snapshot s;
    s.step = step;
    s.scale = scale;
    s.smooth = smooth;
    s.hiddenLines = hiddenLines;
    s.background = GetSysColor(COLOR_WINDOW);
    s.threadCount = threadCount;
    s.size = scale.Size(pictureSize);
    s.camera = camera;
    const PenPalette palette(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT));
    s.frameColor = palette.Of(RGB(0, 0, 0));
    const Matrix4 cameraMatrix = camera.GetSceneMatrix();
    for (int i = 0; i < doc.GetWireframeCount(); ++i) {
        const Wireframe* w = doc.GetWireframe(i);
        const Wireframe* drawn = w;
        int polylineStep = 1;
        if (step > 1 && w->GetPolylineCount() > kCoarseMinPolylines) {
            s.sparse.push_back(std::make_shared<SparseWireframe>(*w, step));
            drawn = s.sparse.back().get();
            polylineStep = step;
        }
        s.wireframes.push_back(w);
        s.polylineSteps.push_back(polylineStep);
        s.items.push_back({drawn, cameraMatrix * w->GetTransform()});
        s.pens.push_back({scale.PenWidth(w->GetPenWidth()), palette.Of(w->GetColor())});
    }
    return s;
}

// The pen of the wireframe being drawn, selected into a context; the one
// selected before comes back when the next is made and at the end, exceptions
// included, so that no pen is destroyed selected.
class PenSwitch {
public:
    explicit PenSwitch(CDC& dc) : m_dc(dc) {}
    PenSwitch(const PenSwitch&) = delete;
    PenSwitch& operator=(const PenSwitch&) = delete;
    ~PenSwitch() { Release(); }

    // A dashed pen draws dashes in vector pictures, solid in raster ones.
    void Select(int width, COLORREF color, bool dashed = false) {
        Release();
        m_pen.emplace(dashed ? PS_DASH : PS_SOLID, width, color);
        m_previous = m_dc.SelectObject(&*m_pen);
        m_selected = true;
    }

private:
    void Release() {
        if (m_selected) {
            m_dc.SelectObject(m_previous);
            m_selected = false;
        }
        m_pen.reset();
    }

    CDC& m_dc;
    std::optional<CPen> m_pen;
    CPen* m_previous = nullptr;
    bool m_selected = false;
};

// The items into a context without pixels of its own (an SVG picture), each
// with its pen, the hidden parts with the dimmed ones (dashed) when there are.
bool DrawVectors(CDC& dc, const Snapshot& s, WireframeRenderer& renderer,
                 const std::atomic<bool>* cancel, const HiddenLines* hidden,
                 const std::vector<BandPainter::Pen>& dimPens) {
    PenSwitch pen(dc);
    // The item whose pen is selected, and whether dimmed.
    int penItem = -1;
    bool penDimmed = false;
    const auto draw = [&](int item, bool dimmed, const PixelPolylines& lines) {
        if (lines.IsEmpty() && item == penItem) {
            return;
        }
        if (item != penItem || dimmed != penDimmed) {
            const auto i = static_cast<std::size_t>(item);
            const BandPainter::Pen& p = dimmed ? dimPens[i] : s.pens[i];
            pen.Select(p.width, p.color, dimmed);
            penItem = item;
            penDimmed = dimmed;
        }
        if (!lines.IsEmpty()) {
            dc.PolyPolyline(lines.GetPoints().data(), lines.GetCounts().data(),
                            static_cast<int>(lines.GetCounts().size()));
        }
    };
    if (hidden != nullptr) {
        WireframeRenderer::BandDrawer dim;
        if (!dimPens.empty()) {
            dim = [&](int item, const PixelPolylines& lines, int) { draw(item, true, lines); };
        }
        renderer.SetHiddenLines(hidden, std::move(dim));
    }
    // The renderer is shared with the next rebuild, which may draw all lines.
    struct Unset {
        WireframeRenderer& renderer;
        ~Unset() { renderer.SetHiddenLines(nullptr); }
    } unset{renderer};
    return renderer.Render(
        s.camera, s.items, [&](int item, const PixelPolylines& lines) { draw(item, false, lines); },
        cancel);
}

// Clears the picture with background, frames the viewport and draws every
// wireframe in order, each with its pen. False when cancelled.
// The lines' part of the time goes to linesSeconds when given.
bool DrawPicture(CDC& dc, const Snapshot& s, CBrush* background, WireframeRenderer& renderer,
                 const std::atomic<bool>* cancel, double* linesSeconds = nullptr) {
    if (background != nullptr) {
        dc.FillRect(CRect(CPoint(0, 0), s.size), background);
    }

    // The pen in effect is the context's default, black and one pixel wide:
    // every pen selected below is deselected again. A frame wider than a
    // pixel is that many outlines, each inside the one before, so that it
    // lies inside the viewport's edge as the one-pixel frame does.
    const CRect& viewport = s.camera.GetViewport();
    CGdiObject* previousBrush = dc.SelectStockObject(NULL_BRUSH);
    {
        // The frame of a dark window: its text colour instead of the default's black.
        PenSwitch framePen(dc);
        if (s.frameColor != RGB(0, 0, 0)) {
            framePen.Select(1, s.frameColor);
        }
        dc.Rectangle(viewport);
        CRect inner = viewport;
        for (int k = 1; k < s.scale.PenWidth(1) && inner.Width() > 2 && inner.Height() > 2; ++k) {
            inner = CRect(inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1);
            dc.Rectangle(inner);
        }
    }
    dc.SelectObject(previousBrush);

    // A picture of 32 pixels or less across has no viewport to draw into: the
    // projection's aspect would be 0, infinite or negative.
    if (viewport.Width() <= 0 || viewport.Height() <= 0) {
        return true;
    }

    renderer.SetThreadCount(s.threadCount);
    // After the frame, which stays crisp.
    dc.SetSmoothLines(s.smooth);
    const auto started = std::chrono::steady_clock::now();
    struct Timer {
        std::chrono::steady_clock::time_point started;
        double* seconds;
        ~Timer() {
            if (seconds != nullptr) {
                *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
                               .count();
            }
        }
    } timer{started, linesSeconds};
    std::optional<HiddenLines> hidden;
    std::vector<BandPainter::Pen> dimPens;
    if (s.hiddenLines != HiddenLineMode::showAll) {
        hidden.emplace(s.camera, s.wireframes, s.polylineSteps);
        if (s.hiddenLines == HiddenLineMode::dim) {
            for (const BandPainter::Pen& p : s.pens) {
                dimPens.push_back({p.width, DimColor(p.color, s.background)});
            }
        }
    }
    const HiddenLines* lines = hidden ? &*hidden : nullptr;
    if (const std::optional<RasterSurface> surface = dc.GetRasterSurface()) {
        return BandPainter::Render(*surface, dc.GetViewportOrg(), s.smooth, s.pens, renderer,
                                   s.camera, s.items, cancel, lines, dimPens);
    }
    return DrawVectors(dc, s, renderer, cancel, lines, dimPens);
}

// A turn by a key: a whole drag of (dx, dy) pixels through the mouse
// handlers, so that it is exactly the mouse's. Only the movement counts, not
// where it starts. A drag in progress is left alone: the press and release
// would end it and move the point its next step is measured from.
void TurnByKey(COskeltView& view, int dx, int dy) {
    if (view.IsDragging() || view.IsPanning()) {
        return;
    }
    const CPoint from(0, 0);
    const CPoint to(dx, dy);
    view.OnLButtonDown(MK_LBUTTON, from);
    view.OnMouseMove(MK_LBUTTON, to);
    view.OnLButtonUp(0, to);
}

} // namespace

// The thread of the background rebuilds and what it shares with the view. It
// runs one rebuild at a time, the newest asked for, into a picture of its
// own; a finished one waits there until the view takes it.
struct COskeltView::Background {
    enum class State { idle, running, finished, failed };

    Background(COskeltView& v, WireframeRenderer& r) : view(v), renderer(r) {
        thread = std::thread([this] { Loop(); });
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;
    ~Background() {
        {
            std::lock_guard lock(mutex);
            quit = true;
            cancel = true;
        }
        changed.notify_all();
        thread.join();
        DiscardException(error);
    }

    void Loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] {
                return quit ||
                       (request.has_value() && state != State::finished && state != State::failed);
            });
            if (quit) {
                return;
            }
            Job job = std::move(*request);
            request.reset();
            state = State::running;
            cancel = false;
            lock.unlock();

            bool done = false;
            std::exception_ptr failure;
            const auto started = std::chrono::steady_clock::now();
            double lines = 0;
            try {
                if (!(picture.GetSize() == job.size)) {
                    dc.DeleteDC();
                    picture.DeleteObject();
                    dc.CreateCompatibleDC(nullptr);
                    picture.CreateCompatibleBitmap(&dc, job.size.cx, job.size.cy);
                    picture.SetPixelRatio(job.scale.GetRatio());
                    dc.SelectObject(&picture);
                }
                CBrush background(job.background);
                done = DrawPicture(dc, job, &background, renderer, &cancel, &lines);
            } catch (...) {
                failure = std::current_exception();
            }

            lock.lock();
            if (!done && !failure) {
                // Stopped: the document or the picture's size changes.
                state = State::idle;
            } else {
                state = failure ? State::failed : State::finished;
                error = failure;
                doneState = job.state;
                doneScale = job.scale;
                doneStep = job.step;
                doneSeconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
                        .count();
                doneLinesSeconds = lines;
            }
            const bool tell = state != State::idle;
            changed.notify_all();
            if (tell) {
                lock.unlock();
                view.PostMessage(kRebuiltMessage);
                lock.lock();
            }
        }
    }

    struct Job : Snapshot {};

    COskeltView& view;
    // The view's, used by this thread alone while the view rebuilds in the
    // background.
    WireframeRenderer& renderer;
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Job> request;
    std::atomic<bool> cancel{false};
    State state = State::idle;
    std::uint64_t doneState = 0;
    // The step of the finished picture, the time it took and that of its lines.
    int doneStep = 1;
    double doneSeconds = 0;
    double doneLinesSeconds = 0;
    // The scale of the finished picture.
    PixelScale doneScale;
    std::exception_ptr error;
    bool quit = false;
    // Drawn by the thread while running, read by the view once finished.
    CDC dc;
    CBitmap picture;
    std::thread thread;
};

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

COskeltView::Background& COskeltView::BackgroundThread() {
    if (m_rebuild == nullptr) {
        m_rebuild = std::make_unique<Background>(*this, Renderer());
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
    const COskeltDoc* doc = GetDocument();
    const CSize size = doc != nullptr ? LogicalPictureSize() : CSize();
    PixelScale scale(AskedRatio());
    // A size the bitmap refuses (none, or absurd) leaves the view without a
    // picture: paints then copy nothing. The screen's ratio gives way first.
    picture.DeleteObject();
    const CSize device = scale.Size(size);
    if (!picture.CreateCompatibleBitmap(&dc, device.cx, device.cy) && m_scale == 0 &&
        !(scale == PixelScale())) {
        scale = PixelScale();
        picture.CreateCompatibleBitmap(&dc, size.cx, size.cy);
    }
    picture.SetPixelRatio(scale.GetRatio());
    dc.SelectObject(&picture);
    return scale;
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
        Background& b = BackgroundThread();
        b.dc.DeleteDC();
        b.dc.CreateCompatibleDC(nullptr);
        const PixelScale scale = MakePicture(b.picture, b.dc);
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
    if (m_rebuild == nullptr || m_requestedState == 0) {
        return false;
    }
    std::lock_guard lock(m_rebuild->mutex);
    return m_rebuild->state == Background::State::running || m_rebuild->request.has_value();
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
            {
                std::unique_lock lock(m_rebuild->mutex);
                m_rebuild->changed.wait_for(
                    lock, std::chrono::milliseconds(m_frameWaitMilliseconds), [this] {
                        return m_rebuild->state != Background::State::running &&
                               !m_rebuild->request.has_value();
                    });
            }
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

void COskeltView::RebuildPicture(CDC& dc, const COskeltDoc& doc, bool background) {
    DrawPicture(dc,
                TakeSnapshot(doc, LogicalPictureSize(), m_camera, m_pixelScale, m_smoothLines,
                             m_threadCount, m_hiddenLines),
                background ? GetSysColorBrush(COLOR_WINDOW) : nullptr, Renderer(), nullptr);
}

bool COskeltView::StartBackgroundRebuild(COskeltDoc& doc) {
    Background& b = BackgroundThread();
    Background::Job job;
    const int step = DragStep(doc);
    m_coarse = m_coarse || step > 1;
    static_cast<Snapshot&>(job) = TakeSnapshot(doc, LogicalPictureSize(), m_camera, m_pixelScale,
                                               m_smoothLines, m_threadCount, m_hiddenLines, step);
    job.state = m_state;
    bool atOnce = false;
    {
        std::lock_guard lock(b.mutex);
        // A newer state replaces one that has not started; one in progress
        // is finished first.
        b.request = std::move(job);
        atOnce = b.state == Background::State::idle;
    }
    b.changed.notify_all();
    m_requestedState = m_state;
    return atOnce;
}

bool COskeltView::CollectBackgroundRebuild(bool newScale) {
    if (m_rebuild == nullptr) {
        return false;
    }
    std::exception_ptr failure;
    {
        std::lock_guard lock(m_rebuild->mutex);
        Background& b = *m_rebuild;
        if (b.state == Background::State::finished && !newScale &&
            !(b.doneScale == PictureScale())) {
            // A paint has made its picture for the scale shown: the picture
            // of another is taken outside it, when its message comes.
            return false;
        }
        if (b.state == Background::State::finished) {
            // The pictures change places, so that a large one is not copied on
            // this thread; the thread draws the next one over the old, or
            // makes one of the next size.
            if (b.picture.IsValid()) {
                m_picture.Swap(b.picture);
                m_pictureDC.SelectObject(&m_picture);
                b.dc.SelectObject(&b.picture);
                SetContentScale(b.doneScale.GetRatio());
            }
            m_pictureDrawn = true;
            // A coarser picture is never the camera's: the drag's end draws
            // the exact one.
            m_pictureValid = b.doneState == m_state && b.doneStep == 1;
            b.state = Background::State::idle;
            if (b.doneLinesSeconds > 0) {
                m_exactLinesSeconds = b.doneLinesSeconds * b.doneStep;
                m_fixedSeconds = std::max(b.doneSeconds - b.doneLinesSeconds, 0.0);
            }
            // The thread would start it as soon as it is told: the newest
            // state takes its place below.
            if (b.request.has_value() && b.request->state != m_state) {
                b.request.reset();
            }
        } else if (b.state == Background::State::failed) {
            failure = std::exchange(b.error, nullptr);
            b.state = Background::State::idle;
            // The next paint tries again, as one within OnDraw would.
            m_requestedState = 0;
            if (b.doneState != m_state) {
                DiscardException(failure);
                failure = nullptr;
            }
        } else {
            return false;
        }
    }
    m_rebuild->changed.notify_all();
    if (failure) {
        m_busy.reset();
        std::rethrow_exception(failure);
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
    if (m_rebuild == nullptr) {
        return;
    }
    std::unique_lock lock(m_rebuild->mutex);
    Background& b = *m_rebuild;
    b.request.reset();
    b.cancel = true;
    b.changed.wait(lock, [&b] { return b.state != Background::State::running; });
    b.state = Background::State::idle;
    DiscardException(std::exchange(b.error, nullptr));
    lock.unlock();
    b.changed.notify_all();
}

LRESULT COskeltView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kRebuiltMessage) {
        return CScrollView::WindowProc(message, wParam, lParam);
    }
    if (m_rebuild == nullptr) {
        return 0;
    }
    bool failed = false;
    {
        std::lock_guard lock(m_rebuild->mutex);
        failed = m_rebuild->state == Background::State::failed;
    }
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
    if ((!m_dragging && m_panButton == 0) || !(m_exactLinesSeconds > 0) ||
        PointCount(doc, kCoarsePointCount) <= kCoarsePointCount) {
        return 1;
    }
    // What the picture costs whatever its lines (clearing it, handing it
    // over) stays; the lines get what is left of the frame, or half of it.
    const double frame = kFrameWaitMilliseconds / 1000.0;
    const double left = std::max(frame - m_fixedSeconds, frame / 2);
    const double step = std::ceil(m_exactLinesSeconds / left);
    return static_cast<int>(std::clamp(step, 1.0, static_cast<double>(kMaxDragStep)));
}

void COskeltView::DragEnded() {
    if (m_coarse && !m_dragging && m_panButton == 0) {
        m_coarse = false;
        InvalidatePicture();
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
    // One press; false for a key the view has no use for.
    const auto press = [&] {
        switch (nChar) {
        case VK_LEFT:
            control ? OnHScroll(SB_LINELEFT) : TurnByKey(*this, -pixels, 0);
            return true;
        case VK_RIGHT:
            control ? OnHScroll(SB_LINERIGHT) : TurnByKey(*this, pixels, 0);
            return true;
        case VK_UP:
            control ? OnVScroll(SB_LINEUP) : TurnByKey(*this, 0, -pixels);
            return true;
        case VK_DOWN:
            control ? OnVScroll(SB_LINEDOWN) : TurnByKey(*this, 0, pixels);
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
