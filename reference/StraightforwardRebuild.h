#pragma once

// The picture as the rendering rules build it, for comparing the view's
// rebuild with: every segment's two points fetched with GetPoint and
// transformed afresh, divided by |w| and drawn through the view's DrawSegment,
// wireframe by wireframe with its own pen, over the cleared and framed
// picture. Used by the view's tests and by the render fuzz target. At a scale
// other than 1 (the view's PixelScale) the picture, the pens and the frame
// are those of the scale: size is the logical one.
//
// Smooth lines blend the joints of a polyline once, so their picture depends
// on which segments are drawn as one polyline: those of one chunk of the
// rebuild's work (WireframeRenderer::kChunkSegments segments of a wireframe,
// counted from its first) that join end to end, as PixelPolylines joins them.
// The smooth picture is that of DrawSegment's lines, gathered so and drawn
// one chunk after the other with CDC::PolyPolyline on one thread.

#include "math/Translation.h"
#include "math/Vector4.h"
#include "platform/draw/CBitmap.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/CDC.h"
#include "platform/draw/CPen.h"
#include "platform/draw/GdiConstants.h"
#include "platform/draw/QtPixels.h"
#include "scene/COskeltDoc.h"
#include "view/COskeltView.h"
#include "view/PixelPolylines.h"
#include "view/WireframeRenderer.h"

#include <QImage>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

// A vector context that keeps the line DrawSegment draws into it.
class SegmentRecorder : public CDC {
public:
    SegmentRecorder() { Begin(Kind::Vector, nullptr); }
    std::optional<std::pair<CPoint, CPoint>> line;

protected:
    void VectorLines(const CPoint* points, const DWORD* counts, int count, CPoint, QRgb,
                     int) override {
        if (count == 1 && counts[0] == 2) {
            line = std::pair{points[0], points[1]};
        }
    }
};

inline std::vector<const Wireframe*> WireframesOf(const COskeltDoc& doc) {
    std::vector<const Wireframe*> list;
    for (int i = 0; i < doc.GetWireframeCount(); ++i) {
        list.push_back(doc.GetWireframe(i));
    }
    return list;
}

inline QImage StraightforwardPicture(COskeltView& view, CSize size,
                                     const std::vector<const Wireframe*>& wireframes,
                                     bool smooth = false,
                                     int chunkSegments = WireframeRenderer::kChunkSegments) {
    const PixelScale& scale = view.GetPixelScale();
    const bool scaled = !(scale == PixelScale());
    if (scaled) {
        size = scale.Size(size);
    }
    CDC dc;
    CBitmap picture;
    dc.CreateCompatibleDC(nullptr);
    picture.CreateCompatibleBitmap(&dc, size.cx, size.cy);
    dc.SelectObject(&picture);
    dc.FillRect(CRect(CPoint(0, 0), size), GetSysColorBrush(COLOR_WINDOW));
    CGdiObject* brush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(view.GetViewport());
    if (scaled) {
        // The frame: outlines inside the one before, as wide as a pen of 1.
        CRect r = view.GetViewport();
        for (int k = 1; k < scale.PenWidth(1) && r.Width() > 2 && r.Height() > 2; ++k) {
            r = CRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
            dc.Rectangle(r);
        }
    }
    dc.SelectObject(brush);
    dc.SetSmoothLines(smooth);
    if (view.GetViewport().Width() > 0 && view.GetViewport().Height() > 0) {
        const Matrix4 camera =
            (view.GetProjection() *
             Translation(Vector3(view.GetCamera().GetPanX(), view.GetCamera().GetPanY(),
                                 -view.GetDistance()))) *
            view.GetRotation();
        const auto normalize = [](const Vector4& p) {
            return Vector3(Vector3(p.x(), p.y(), p.z()) / std::fabs(p.w()));
        };
        SegmentRecorder recorder;
        PixelPolylines chunk;
        int inChunk = 0;
        const auto drawChunk = [&] {
            dc.PolyPolyline(chunk.GetPoints().data(), chunk.GetCounts().data(),
                            static_cast<int>(chunk.GetCounts().size()));
            chunk.Clear();
            inChunk = 0;
        };
        for (const Wireframe* w : wireframes) {
            const Matrix4 m = camera * w->GetTransform();
            CPen pen(PS_SOLID, scaled ? scale.PenWidth(w->GetPenWidth()) : w->GetPenWidth(),
                     w->GetColor());
            CPen* previous = dc.SelectObject(&pen);
            for (int j = 0; j < w->GetPolylineCount(); ++j) {
                for (int k = 0; k < w->GetPointCount(j) - 1; ++k) {
                    const Vector3 a = normalize(m * Vector4(w->GetPoint(j, k), 1));
                    const Vector3 b = normalize(m * Vector4(w->GetPoint(j, k + 1), 1));
                    if (!smooth) {
                        view.DrawSegment(dc, a, b);
                        continue;
                    }
                    if (inChunk == chunkSegments) {
                        drawChunk();
                    }
                    recorder.line.reset();
                    view.DrawSegment(recorder, a, b);
                    if (recorder.line) {
                        chunk.AddLine(recorder.line->first, recorder.line->second);
                    }
                    ++inChunk;
                }
            }
            drawChunk();
            dc.SelectObject(previous);
        }
    }
    return QtPixels::Image(picture.GetImage()).copy();
}

inline QImage StraightforwardPicture(COskeltView& view, const COskeltDoc& doc, bool smooth = false,
                                     int chunkSegments = WireframeRenderer::kChunkSegments) {
    return StraightforwardPicture(view, doc.GetPictureSize(), WireframesOf(doc), smooth,
                                  chunkSegments);
}
