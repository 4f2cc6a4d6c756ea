#include "view/ScenePicture.h"

#include "platform/core/CRect.h"
#include "platform/draw/CBitmap.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/CDC.h"
#include "platform/draw/CPen.h"
#include "platform/draw/GdiConstants.h"
#include "scene/COskeltDoc.h"
#include "view/HiddenLines.h"
#include "view/PenPalette.h"
#include "view/PixelPolylines.h"
#include "view/SparseWireframe.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

namespace {

std::vector<const Wireframe*> WireframesOf(const COskeltDoc& doc) {
    std::vector<const Wireframe*> wireframes;
    for (int i = 0; i < doc.GetWireframeCount(); ++i) {
        wireframes.push_back(doc.GetWireframe(i));
    }
    return wireframes;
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

// Sets seconds, when given, to the time since it was made, when it goes.
class LinesTimer {
public:
    explicit LinesTimer(double* seconds) : m_seconds(seconds) {}
    LinesTimer(const LinesTimer&) = delete;
    LinesTimer& operator=(const LinesTimer&) = delete;
    ~LinesTimer() {
        if (m_seconds != nullptr) {
            *m_seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
        }
    }

private:
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    double* m_seconds;
};

} // namespace

ScenePicture::ScenePicture(const COskeltDoc& doc, CSize logicalSize, const Camera& camera,
                           const Style& style)
    : ScenePicture(WireframesOf(doc), logicalSize, camera, style) {}

ScenePicture::ScenePicture(const std::vector<const Wireframe*>& wireframes, CSize logicalSize,
                           const Camera& camera, const Style& style)
    : m_style(style), m_size(style.scale.Size(logicalSize)), m_camera(camera),
      m_background(GetSysColor(COLOR_WINDOW)) {
    const PenPalette palette(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT));
    m_frameColor = palette.Of(RGB(0, 0, 0));
    const Matrix4 cameraMatrix = camera.GetSceneMatrix();
    for (const Wireframe* w : wireframes) {
        const Wireframe* drawn = w;
        int polylineStep = 1;
        if (style.step > 1 && w->GetPolylineCount() > kCoarseMinPolylines) {
            m_sparse.push_back(std::make_shared<SparseWireframe>(*w, style.step));
            drawn = m_sparse.back().get();
            polylineStep = style.step;
        }
        m_wireframes.push_back(w);
        m_polylineSteps.push_back(polylineStep);
        m_items.push_back({drawn, cameraMatrix * w->GetTransform()});
        m_pens.push_back({style.scale.PenWidth(w->GetPenWidth()), palette.Of(w->GetColor())});
    }
}

bool ScenePicture::Draw(CDC& dc, CBrush* background, WireframeRenderer& renderer,
                        const std::atomic<bool>* cancel, double* linesSeconds) const {
    renderer.SetThreadCount(m_style.threadCount);
    if (background != nullptr) {
        Clear(dc, background, renderer);
    }
    DrawFrame(dc);
    // A picture of 32 pixels or less across has no viewport to draw into: the
    // projection's aspect would be 0, infinite or negative.
    const CRect& viewport = m_camera.GetViewport();
    if (viewport.Width() <= 0 || viewport.Height() <= 0) {
        return true;
    }
    // After the frame, which stays crisp.
    dc.SetSmoothLines(m_style.smooth);
    const LinesTimer timer(linesSeconds);
    return DrawLines(dc, renderer, cancel);
}

void ScenePicture::Clear(CDC& dc, CBrush* background, WireframeRenderer& renderer) const {
    // A large picture on the threads that draw it: any cut into rows fills
    // the same pixels.
    const int threads = dc.GetRasterSurface() ? renderer.ThreadsFor(m_items) : 1;
    const std::int64_t rows = m_size.cy;
    renderer.RunParts(threads, threads, [&](int k) {
        const auto top = static_cast<int>(rows * k / threads);
        const auto bottom = static_cast<int>(rows * (k + 1) / threads);
        dc.FillRect(CRect(0, top, m_size.cx, bottom), background);
    });
}

void ScenePicture::DrawFrame(CDC& dc) const {
    // The pen in effect is the context's default, black and one pixel wide:
    // every pen selected below is deselected again. A frame wider than a
    // pixel is that many outlines, each inside the one before, so that it
    // lies inside the viewport's edge as the one-pixel frame does.
    const CRect& viewport = m_camera.GetViewport();
    CGdiObject* previousBrush = dc.SelectStockObject(NULL_BRUSH);
    {
        // The frame of a dark window: its text colour instead of the default's black.
        PenSwitch framePen(dc);
        if (m_frameColor != RGB(0, 0, 0)) {
            framePen.Select(1, m_frameColor);
        }
        dc.Rectangle(viewport);
        CRect inner = viewport;
        for (int k = 1; k < m_style.scale.PenWidth(1) && inner.Width() > 2 && inner.Height() > 2;
             ++k) {
            inner = CRect(inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1);
            dc.Rectangle(inner);
        }
    }
    dc.SelectObject(previousBrush);
}

bool ScenePicture::DrawLines(CDC& dc, WireframeRenderer& renderer,
                             const std::atomic<bool>* cancel) const {
    std::optional<HiddenLines> hidden;
    std::vector<Pen> dimPens;
    if (m_style.hiddenLines != HiddenLineMode::showAll) {
        hidden.emplace(m_camera, m_wireframes, m_polylineSteps);
        if (m_style.hiddenLines == HiddenLineMode::dim) {
            for (const Pen& p : m_pens) {
                dimPens.push_back({p.width, DimColor(p.color, m_background)});
            }
        }
    }
    const HiddenLines* lines = hidden ? &*hidden : nullptr;
    if (const std::optional<RasterSurface> surface = dc.GetRasterSurface()) {
        return BandPainter::Render(*surface, dc.GetViewportOrg(), m_style.smooth, m_pens, renderer,
                                   m_camera, m_items, cancel, lines, dimPens);
    }
    return DrawVectors(dc, renderer, cancel, lines, dimPens);
}

// Into a context without pixels of its own (an SVG picture), each item with
// its pen, the hidden parts with the dimmed ones (dashed) when there are.
bool ScenePicture::DrawVectors(CDC& dc, WireframeRenderer& renderer,
                               const std::atomic<bool>* cancel, const HiddenLines* hidden,
                               const std::vector<Pen>& dimPens) const {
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
            const Pen& p = dimmed ? dimPens[i] : m_pens[i];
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
        m_camera, m_items, [&](int item, const PixelPolylines& lines) { draw(item, false, lines); },
        cancel);
}

PixelScale ScenePicture::MakeBitmap(CBitmap& picture, CDC& dc, CSize logicalSize, double ratio,
                                    bool fallBack) {
    PixelScale scale(ratio);
    picture.DeleteObject();
    const CSize device = scale.Size(logicalSize);
    if (!picture.CreateCompatibleBitmap(&dc, device.cx, device.cy) && fallBack &&
        !(scale == PixelScale())) {
        scale = PixelScale();
        picture.CreateCompatibleBitmap(&dc, logicalSize.cx, logicalSize.cy);
    }
    picture.SetPixelRatio(scale.GetRatio());
    dc.SelectObject(&picture);
    return scale;
}

std::int64_t ScenePicture::CountPoints(const COskeltDoc& doc, std::int64_t stopAbove) {
    std::int64_t points = 0;
    for (int i = 0; i < doc.GetWireframeCount() && points <= stopAbove; ++i) {
        points += doc.GetWireframe(i)->CountPoints(stopAbove - points);
    }
    return points;
}
