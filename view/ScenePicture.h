#pragma once

#include "platform/core/CSize.h"
#include "platform/core/Colorref.h"
#include "view/BandPainter.h"
#include "view/Camera.h"
#include "view/HiddenLineMode.h"
#include "view/PixelScale.h"
#include "view/WireframeRenderer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CBitmap;
class CBrush;
class CDC;
class COskeltDoc;
class Wireframe;

// One picture of the scene: what drawing it needs, taken from the document
// and the camera when it is made, and the drawing itself into a context. A
// picture drawn on another thread reads nothing of the document but its
// wireframes' geometry, which must not change meanwhile.
//
// The picture is cleared with the window's colour, the viewport framed with
// the window's text colour (black on a light window) round(ratio) pixels wide
// inside its edge, and every wireframe drawn in the document's order with its
// pen, its width at the scale and its colour on the window's background.
class ScenePicture {
public:
    // A wireframe of more polylines than this is the one a coarser picture
    // thins; the axes and the box stay whole.
    static constexpr int kCoarseMinPolylines = 64;

    // How the picture is drawn, beside the camera.
    struct Style {
        PixelScale scale;
        bool smooth = false;
        HiddenLineMode hiddenLines = HiddenLineMode::showAll;
        // Threads of the renderer; 0 follows the machine.
        int threadCount = 0;
        // Every step-th polyline of the larger wireframes: a coarser picture.
        int step = 1;
    };

    // Of doc's wireframes, a picture of logicalSize logical pixels. Reads the
    // window's colours, which are the application thread's to read.
    ScenePicture(const COskeltDoc& doc, CSize logicalSize, const Camera& camera,
                 const Style& style);
    ScenePicture(const std::vector<const Wireframe*>& wireframes, CSize logicalSize,
                 const Camera& camera, const Style& style);

    // In the picture's pixels, at GetScale().
    CSize GetSize() const { return m_size; }
    const PixelScale& GetScale() const { return m_style.scale; }
    int GetStep() const { return m_style.step; }
    // The window's colour, which the picture is cleared with.
    COLORREF GetBackground() const { return m_background; }

    // Clears dc with background (when there is one; without, the picture is
    // drawn over what dc holds), frames the viewport and draws the
    // wireframes. False when cancel was set (from any thread) before the
    // lines were done. The time of the lines goes to linesSeconds when given.
    // Failures of the wireframes or the pens reach the caller.
    bool Draw(CDC& dc, CBrush* background, WireframeRenderer& renderer,
              const std::atomic<bool>* cancel = nullptr, double* linesSeconds = nullptr) const;

    // A new, undrawn bitmap of logicalSize at ratio into picture, selected
    // into dc; with fallBack, at 1 when none can be made at ratio. Returns the
    // scale it was made at. A size the bitmap refuses (none, or absurd)
    // leaves picture empty.
    static PixelScale MakeBitmap(CBitmap& picture, CDC& dc, CSize logicalSize, double ratio,
                                 bool fallBack);

    // The points of doc's wireframes, counted as far as it takes to see that
    // there are more than stopAbove.
    static std::int64_t CountPoints(const COskeltDoc& doc, std::int64_t stopAbove);

private:
    using Pen = BandPainter::Pen;

    void Clear(CDC& dc, CBrush* background, WireframeRenderer& renderer) const;
    void DrawFrame(CDC& dc) const;
    bool DrawLines(CDC& dc, WireframeRenderer& renderer, const std::atomic<bool>* cancel) const;
    bool DrawVectors(CDC& dc, WireframeRenderer& renderer, const std::atomic<bool>* cancel,
                     const HiddenLines* hidden, const std::vector<Pen>& dimPens) const;

    Style m_style;
    CSize m_size;
    Camera m_camera;
    std::vector<WireframeRenderer::Item> m_items;
    std::vector<Pen> m_pens;
    COLORREF m_frameColor = 0;
    // What dimmed lines are mixed with.
    COLORREF m_background = 0;
    // The thinned wireframes of a coarser picture.
    std::vector<std::shared_ptr<const Wireframe>> m_sparse;
    // Of each item, the document's wireframe and the step of its polylines:
    // what the hidden lines are found from.
    std::vector<const Wireframe*> m_wireframes;
    std::vector<int> m_polylineSteps;
};
