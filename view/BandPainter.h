#pragma once

#include "platform/core/CPoint.h"
#include "platform/core/Colorref.h"
#include "platform/draw/PenShape.h"
#include "platform/draw/RasterSurface.h"
#include "view/WireframeRenderer.h"

#include <atomic>
#include <memory>
#include <vector>

class Camera;
class HiddenLines;
class PixelPolylines;

// The renderer's pixel lines drawn into a raster picture a band of rows at a
// time, so that several threads can draw one picture at once
// (WireframeRenderer's bands). Every band draws every line that reaches its
// rows, in the order the lines come, as CDC::PolyPolyline draws them with the
// item's pen, and writes only its own rows: the bands together make the
// picture of one PolyPolyline after another, pixel for pixel, the blends of
// smooth lines included, since a pixel gets its lines in their order. Crisp
// pens draw their short lines from a PenShape, one-pixel pens too.
class BandPainter {
public:
    struct Pen {
        int width;
        COLORREF color;
    };

    // Bands a thread: enough that the threads share out the busy rows of a
    // picture whose lines crowd in its middle.
    static constexpr int kBandsPerThread = 4;
    // An item of fewer segments draws them without a table: making one costs
    // more than it saves on a few thousand lines.
    static constexpr int kTabledSegments = 20000;

    // The items drawn by renderer into surface, with an origin, smoothness and
    // one pen for each item as a drawing context would draw them, in bands
    // when the renderer has threads for them. Raises CResourceException, as
    // CPen does, for a pen that cannot be made. False when cancelled. With
    // hidden lines (not owned) their hidden parts are drawn with dimPens, one
    // for each item, or left out when there are none.
    static bool Render(const RasterSurface& surface, CPoint origin, bool smooth,
                       const std::vector<Pen>& pens, WireframeRenderer& renderer,
                       const Camera& camera, const std::vector<WireframeRenderer::Item>& items,
                       const std::atomic<bool>* cancel, const HiddenLines* hidden = nullptr,
                       const std::vector<Pen>& dimPens = {});

    // surface: the picture (CDC::GetRasterSurface), its rows cut into bands of
    // about equal height; origin and smooth as the context has them; one pen
    // for each item; tabled: of each pen, whether its wide lines are many
    // enough to be worth a PenShape. Made on one thread before the drawing.
    BandPainter(const RasterSurface& surface, CPoint origin, bool smooth,
                const std::vector<Pen>& pens, const std::vector<bool>& tabled, int bands);
    BandPainter(const BandPainter&) = delete;
    BandPainter& operator=(const BandPainter&) = delete;
    ~BandPainter();

    int GetBandCount() const { return static_cast<int>(m_bands.size()); }

    // item's lines into band's rows. Only reads this, so threads may draw into
    // different bands at once.
    void Draw(int item, const PixelPolylines& lines, int band) const;

private:
    std::vector<RasterSurface> m_bands;
    std::vector<Pen> m_pens;
    // Of each item, its pen's shape, or null.
    std::vector<const PenShape*> m_shapeOf;
    std::vector<std::unique_ptr<PenShape>> m_shapes;
    CPoint m_origin;
    bool m_smooth;
};
