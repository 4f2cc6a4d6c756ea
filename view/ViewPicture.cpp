#include "view/ViewPicture.h"

#include "platform/draw/CBrush.h"
#include "platform/draw/GdiConstants.h"
#include "view/BackgroundRebuild.h"
#include "view/WireframeRenderer.h"
#include "view/WorkerThreads.h"

#include <chrono>
#include <exception>

namespace {

// A drag of a scene of more points than this may draw a coarser picture
// (every step-th polyline of its larger wireframes) when the exact one would
// not fit a frame. The dense scenes (about a million points) never do.
constexpr std::int64_t kCoarsePointCount = 2000000;
// At most every step-th polyline is left out.
constexpr int kMaxDragStep = 64;

} // namespace

ViewPicture::ViewPicture(ViewState& state, Host& host) : m_state(state), m_host(host) {}

ViewPicture::~ViewPicture() {
    m_rebuild.reset();
    // The context goes before the picture it holds.
    m_dc.DeleteDC();
    m_bitmap.DeleteObject();
}

WireframeRenderer& ViewPicture::Renderer() {
    if (m_renderer == nullptr) {
        m_threads = std::make_unique<WorkerThreads>();
        m_renderer = std::make_unique<WireframeRenderer>(*m_threads);
    }
    return *m_renderer;
}

BackgroundRebuild& ViewPicture::Background() {
    if (m_rebuild == nullptr) {
        m_rebuild =
            std::make_unique<BackgroundRebuild>(Renderer(), [this] { m_host.PostRebuilt(); });
    }
    return *m_rebuild;
}

bool ViewPicture::IsLarge(const COskeltDoc& doc) {
    return ScenePicture::CountPoints(doc, kBusyPointCount) > kBusyPointCount;
}

void ViewPicture::Busy(bool busy) {
    if (busy != m_state.IsBusy()) {
        m_state.SetBusy(busy);
        m_host.ShowBusy(busy);
    }
}

PixelScale ViewPicture::Make(CDC* windowDC, CSize logicalSize, double ratio, bool fallBack) {
    // The context goes before the picture it holds.
    m_dc.DeleteDC();
    m_dc.CreateCompatibleDC(windowDC);
    const PixelScale scale = ScenePicture::MakeBitmap(m_bitmap, m_dc, logicalSize, ratio, fallBack);
    m_state.PictureMade();
    m_shownScale = scale;
    m_host.ShowScale(scale.GetRatio());
    return scale;
}

PixelScale ViewPicture::MakeInBackground(CSize logicalSize, double ratio, bool fallBack) {
    return Background().RenewPicture(logicalSize, ratio, fallBack);
}

void ViewPicture::Invalidate() {
    m_state.CameraChanged();
    // A rebuild in the background goes on: its picture is shown when it is
    // done, and the next one starts then from the newest state (Collect).
    // Until then a paint would only show the same picture again, taking the
    // time of a copy from the rebuild.
    if (m_state.IsBackground() && IsBusy()) {
        return;
    }
    m_host.Repaint();
}

bool ViewPicture::IsBusy() {
    return m_rebuild != nullptr && m_state.IsRequested() && m_rebuild->IsBusy();
}

void ViewPicture::Rebuild(const COskeltDoc& doc) {
    DrawInto(m_dc, doc, true);
    m_state.Rebuilt();
}

void ViewPicture::DrawInto(CDC& dc, const COskeltDoc& doc, bool background) {
    m_host.TakePicture(doc, 1).Draw(dc, background ? GetSysColorBrush(COLOR_WINDOW) : nullptr,
                                    Renderer());
}

void ViewPicture::RebuildInBackground(const COskeltDoc& doc) {
    if (m_state.IsCurrent() || m_state.IsChanging()) {
        return;
    }
    Collect(false, &doc);
    if (!m_state.IsCurrent() && m_state.GetRequested() != m_state.GetCamera() && Start(doc)) {
        // A rebuild that started at once may be done within the frame.
        m_rebuild->WaitWhileBusy(std::chrono::milliseconds(m_frameWaitMilliseconds));
        Collect(false, &doc);
    }
    // As a rebuild within the paint would: for a large scene only, so that
    // the cursor does not flicker through the drag of a small one.
    if (!m_state.IsCurrent() && !m_state.IsBusy() && IsLarge(doc)) {
        Busy(true);
    }
}

bool ViewPicture::HasRebuildBegun() const {
    return m_rebuild != nullptr && m_rebuild->HasBegun();
}

void ViewPicture::Show(CDC& dc) {
    if (m_state.IsCurrent()) {
        Busy(false);
    }
    if (m_state.IsDrawn()) {
        const CSize size = m_bitmap.GetSize();
        dc.BitBlt(0, 0, size.cx, size.cy, &m_dc, 0, 0, SRCCOPY);
    }
}

bool ViewPicture::Start(const COskeltDoc& doc) {
    BackgroundRebuild& rebuild = Background();
    const int step = DragStep(doc);
    const bool atOnce = rebuild.Request(m_host.TakePicture(doc, step), m_state.GetCamera());
    m_state.Requested(step > 1);
    return atOnce;
}

bool ViewPicture::Collect(bool newScale, const COskeltDoc* doc) {
    if (m_rebuild == nullptr) {
        return false;
    }
    // A paint has made its picture for the scale shown: the picture of
    // another is taken outside it, when its message comes.
    const BackgroundRebuild::Handover handover =
        m_rebuild->Take(m_bitmap, m_dc, newScale ? nullptr : &m_shownScale, m_state.GetCamera());
    using Kind = BackgroundRebuild::Handover::Kind;
    if (handover.kind == Kind::none) {
        return false;
    }
    if (handover.kind == Kind::failed) {
        // The next paint tries again, as one within the paint would.
        m_state.Failed();
        if (handover.error) {
            Busy(false);
            std::rethrow_exception(handover.error);
        }
    } else {
        if (handover.swapped) {
            m_shownScale = handover.scale;
            m_host.ShowScale(handover.scale.GetRatio());
        }
        m_state.Finished(handover.state, handover.step);
    }
    // The camera moved on while the picture was drawn: the next rebuild is of
    // its newest state, the states in between are never drawn.
    if (m_state.WantsRebuild() && doc != nullptr) {
        Start(*doc);
    }
    return true;
}

void ViewPicture::OnRebuilt(const COskeltDoc* doc) {
    if (m_rebuild == nullptr) {
        return;
    }
    // A failure is the next paint's to report; a finished picture is shown.
    if (m_rebuild->HasFailed() || Collect(true, doc)) {
        if (m_state.IsCurrent()) {
            Busy(false);
        }
        m_host.Repaint();
    }
}

void ViewPicture::Stop() {
    Busy(false);
    m_state.Stopped();
    if (m_rebuild != nullptr) {
        m_rebuild->Stop();
    }
}

int ViewPicture::DragStep(const COskeltDoc& doc) const {
    if (!m_state.HasDrag() || m_rebuild == nullptr) {
        return 1;
    }
    const int step = m_rebuild->CoarseStep(m_frameWaitMilliseconds / 1000.0, kMaxDragStep);
    return step > 1 && ScenePicture::CountPoints(doc, kCoarsePointCount) > kCoarsePointCount ? step
                                                                                             : 1;
}
