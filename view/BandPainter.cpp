/*
 * Cuts a raster picture into bands of rows and draws each item's pixel lines into them. Render
 * prepares the pens, decides which items are worth a shape table, builds a painter on its stack
 * and gives the renderer callbacks that lead back to Draw with an item and a band. The constructor
 * fixes all that Draw reads, so the drawing itself changes nothing in the painter. Pens, table
 * flags and shapes share one index: an item's own pens come first, the dimmed ones after them.
 */
#include "view/BandPainter.h"

#include "platform/draw/CPen.h"
#include "platform/draw/GdiConstants.h"
#include "platform/draw/RasterLines.h"
#include "scene/Wireframe.h"
#include "view/PixelPolylines.h"

#include <algorithm>
#include <cstdint>

namespace {

Rgb32 ToRgb(COLORREF color) {
    return MakeRgb32(GetRValue(color), GetGValue(color), GetBValue(color));
}

} // namespace

bool BandPainter::Render(const RasterSurface& surface, CPoint origin, bool smooth,
                         const std::vector<Pen>& pens, WireframeRenderer& renderer,
                         const Camera& camera, const std::vector<WireframeRenderer::Item>& items,
                         const std::atomic<bool>* cancel, const HiddenLines* hidden,
                         const std::vector<Pen>& dimPens) {
    // The dimmed pens follow the items' own, item n's at n + pens.size().
    std::vector<Pen> all = pens;
    all.insert(all.end(), dimPens.begin(), dimPens.end());
    // Each pen is made once and dropped again, only so that one that cannot be made raises its
    // exception here, before a pixel is drawn.
    for (const Pen& pen : all) {
        const CPen check(PS_SOLID, pen.width, pen.color);
    }
    // Counted only as far as the bound.
    std::vector<bool> tabled;
    for (const WireframeRenderer::Item& item : items) {
        std::int64_t segments = 0;
        const int polylines = item.wireframe->GetPolylineCount();
        // Stops at the polyline that reaches the bound, so a huge item is not counted to its end.
        // A polyline of n points has n - 1 segments, and the max keeps an empty one from counting
        // as -1.
        for (int j = 0; j < polylines && segments < kTabledSegments; ++j) {
            segments += std::max(item.wireframe->GetPointCount(j) - 1, 0);
        }
        tabled.push_back(segments >= kTabledSegments);
    }
    // Exactly one flag for each of pens, so that the dimmed flags appended below start at
    // pens.size(), as their pens do in all.
    tabled.resize(pens.size(), false);
    const std::vector<bool> itemsTabled = tabled;
    for (std::size_t k = 0; k < dimPens.size(); ++k) {
        tabled.push_back(k < itemsTabled.size() && itemsTabled[k]);
    }
    const int threads = renderer.ThreadsFor(items);
    // One thread draws a single band, four threads 16. Draw relies on this: with a single band it
    // expects lines without runs.
    const BandPainter painter(surface, origin, smooth, all, tabled,
                              threads > 1 ? kBandsPerThread * threads : 1);
    const int dimmed = static_cast<int>(pens.size());
    WireframeRenderer::BandDrawer dim;
    if (!dimPens.empty()) {
        // Moves the index to the dimmed half of the pens: with 3 pens, item 1 dims with pen 4.
        dim = [&painter, dimmed](int item, const PixelPolylines& lines, int band) {
            painter.Draw(item + dimmed, lines, band);
        };
    }
    if (hidden != nullptr) {
        renderer.SetHiddenLines(hidden, std::move(dim));
    }
    // The renderer is shared with the next rebuild, which may draw all lines.
    struct Unset {
        WireframeRenderer& renderer;
        bool set;
        // Runs also when Render throws. Being declared after painter, unset is destroyed before
        // it, so the painter that dim refers to still exists here.
        ~Unset() {
            if (set) {
                renderer.SetHiddenLines(nullptr);
            }
        }
    } unset{renderer, hidden != nullptr};
    return renderer.Render(
        camera, items, painter.GetBandCount(),
        [&painter](int item, const PixelPolylines& lines, int band) {
            painter.Draw(item, lines, band);
        },
        cancel);
}

BandPainter::BandPainter(const RasterSurface& surface, CPoint origin, bool smooth,
                         const std::vector<Pen>& pens, const std::vector<bool>& tabled, int bands)
    : m_pens(pens), m_origin(origin), m_smooth(smooth) {
    const std::int64_t rows = surface.Bottom() - surface.Top();
    // No more bands than rows, but at least one, so an empty surface still gets a single empty
    // band.
    bands = static_cast<int>(std::clamp<std::int64_t>(bands, 1, std::max<std::int64_t>(rows, 1)));
    for (int b = 0; b < bands; ++b) {
        // Both edges come from the same formula, so the bands meet without gap or overlap: 10 rows
        // in 4 bands are cut at 0, 2, 5, 7 and 10.
        m_bands.emplace_back(surface, surface.Top() + rows * b / bands,
                             surface.Top() + rows * (b + 1) / bands);
    }
    // One shape for each width of pen that has one.
    for (std::size_t k = 0; k < m_pens.size(); ++k) {
        const Pen& pen = m_pens[k];
        const PenShape* shape = nullptr;
        // Smooth one-pixel lines are shaded by a walk of their own.
        const int least = m_smooth ? 2 : 0;
        if (k < tabled.size() && tabled[k] && pen.width >= least &&
            pen.width <= PenShape::kMaxWidth) {
            const auto same = std::find_if(m_shapes.begin(), m_shapes.end(),
                                           [&](const auto& s) { return s->Width() == pen.width; });
            // Colour is no part of a shape, so pens of one width share it. The shapes live on the
            // heap, and the plain pointers in m_shapeOf stay valid while m_shapes grows.
            if (same != m_shapes.end()) {
                shape = same->get();
            } else {
                m_shapes.push_back(
                    std::make_unique<PenShape>(pen.width, m_smooth, surface.Stride()));
                shape = m_shapes.back().get();
            }
        }
        // Pens without a shape get a null entry, because Draw indexes this list by item.
        m_shapeOf.push_back(shape);
    }
}

BandPainter::~BandPainter() = default;

void BandPainter::Draw(int item, const PixelPolylines& lines, int band) const {
    const RasterSurface& surface = m_bands[static_cast<std::size_t>(band)];
    const auto i = static_cast<std::size_t>(item);
    const Pen& pen = m_pens[i];
    RasterLines raster(surface, pen.width, ToRgb(pen.color), m_smooth, m_shapeOf[i]);
    // The rows a line's pixels reach beyond those of its ends: half the pen
    // and the shades beside it, and the half pixel of even pens.
    const std::int64_t reach = pen.width / 2 + 2;
    // Runs are measured before the origin is added, so the band is moved back instead. For rows
    // 100 to 199, a pen of 5 (reach 4) and an origin of 10, this gives 86 to 193.
    const std::int64_t top = surface.Top() - reach - m_origin.y;
    const std::int64_t bottom = surface.Bottom() - 1 + reach - m_origin.y;
    const CPoint* points = lines.GetPoints().data();
    const std::vector<DWORD>& counts = lines.GetCounts();
    if (m_bands.size() == 1) {
        // The whole picture, whose lines come without runs (the renderer's
        // single band): the runs a band passes over paint nothing in it.
        for (const DWORD count : counts) {
            raster.Polyline(points, count, m_origin.x, m_origin.y);
            points += count;
        }
        return;
    }
    int polyline = 0;
    const CPoint* start = points;
    for (const PixelPolylines::Run& run : lines.GetRuns()) {
        // The start pointer only moves forward, so the runs must come in ascending order of
        // polyline. Several runs of one polyline find it already in place.
        while (polyline < run.polyline) {
            start += counts[static_cast<std::size_t>(polyline)];
            ++polyline;
        }
        if (run.bottom < top || run.top > bottom) {
            continue;
        }
        raster.Polyline(start, counts[static_cast<std::size_t>(polyline)], m_origin.x, m_origin.y,
                        run.from, run.to);
    }
}
