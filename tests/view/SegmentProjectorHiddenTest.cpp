// The segment projector's visible and hidden lines with hidden lines set,
// against each segment split alone: its ends' states from their normals,
// then HiddenLines::Split over the part the view volume keeps.

#include "math/Rotation.h"
#include "math/Translation.h"
#include "scene/Quadric.h"
#include "tests/view/StraightforwardLines.h"
#include "view/HiddenLines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Draws up the same pixel lines in two ways and compares them. SplitAlone takes a wireframe
// segment by segment and carries nothing from one to the next, while Projected hands whole
// polylines to one SegmentProjector. Both get the same camera, matrix and HiddenLines, and item
// must be the wireframe's index in the list that HiddenLines was built from. The vectors compare
// element by element, so the order of the lines counts as well as their ends.
struct SplitLines {
    Lines visible;
    Lines hidden;
    bool operator==(const SplitLines&) const = default;
};

// A piece whose ends fall on the same pixel is left out, which happens often where the segments
// are dense.
void AddPiece(Lines& lines, const PixelLine& line) {
    if (!(line.from == line.to)) {
        lines.push_back(line);
    }
}

SplitLines SplitAlone(const Camera& camera, const HiddenLines& hidden, int item, const Wireframe& w,
                      const Matrix4& m) {
    SplitLines lines;
    // Dividing by the absolute w keeps the signs of the coordinates when w is negative: x = 4 with
    // w = -2 gives 2, not -2.
    const auto normalize = [&](const Vector3& p) {
        const Vector4 h = m * Vector4(p, 1);
        return Vector3(Vector3(h.x(), h.y(), h.z()) / std::fabs(h.w()));
    };
    const auto state = [&](int i, int j, const Vector3& a) {
        Vector3 normal(0, 0, 0);
        hidden.GetNormals(item, i, j, 1, &normal);
        return hidden.IsPointHidden(item, a, normal) ? 1 : 0;
    };
    std::vector<HiddenLines::Piece> pieces;
    for (int i = 0; i < w.GetPolylineCount(); ++i) {
        for (int j = 0; j + 1 < w.GetPointCount(i); ++j) {
            const Vector3 a = w.GetPoint(i, j);
            const Vector3 b = w.GetPoint(i, j + 1);
            const Vector3 na = normalize(a);
            const Vector3 nb = normalize(b);
            Vector3 p = na;
            Vector3 q = nb;
            // Clip moves p and q in place, so na and nb keep the unclipped ends for the comparison
            // below.
            if (!ViewVolume::Clip(p, q)) {
                continue;
            }
            // Exact equality is meant here: only an end that clipping left alone is still the
            // wireframe's point, with a normal to take its state from. A cut end passes -1 instead
            // of 0 or 1.
            const bool atA = p.x() == na.x() && p.y() == na.y() && p.z() == na.z();
            const bool atB = q.x() == nb.x() && q.y() == nb.y() && q.z() == nb.z();
            hidden.Split(item, i, j, a, b, p, q, atA ? state(i, j, a) : -1,
                         atB ? state(i, j + 1, b) : -1, pieces);
            // The fractions from and to run along the clipped p to q, not along a to b.
            for (const HiddenLines::Piece& piece : pieces) {
                AddPiece(
                    piece.hidden ? lines.hidden : lines.visible,
                    {camera.ToPixel(lerp(p, q, piece.from)), camera.ToPixel(lerp(p, q, piece.to))});
            }
        }
    }
    return lines;
}

SplitLines Projected(const Camera& camera, const HiddenLines& hidden, int item, const Wireframe& w,
                     const Matrix4& m) {
    SegmentProjector projector(camera, m);
    projector.SetHiddenLines(&hidden, item);
    PixelPolylines visible;
    PixelPolylines hiddenLines;
    for (int i = 0; i < w.GetPolylineCount(); ++i) {
        // The range is given in point indices, both ends included; a single point makes no
        // segment, just as the inner loop in SplitAlone skips it.
        if (w.GetPointCount(i) > 1) {
            projector.Project(w, i, 0, w.GetPointCount(i) - 1, visible, &hiddenLines);
        }
    }
    SplitLines lines;
    Append(visible, lines.visible);
    Append(hiddenLines, lines.hidden);
    return lines;
}

// Dense superquadrics in one another, so that long runs of short segments
// change state, and a sparse one; seen turned, and from inside one of them, the lines cut by
// the view volume.
TEST(SegmentProjector, SplitsEverySegmentAsHiddenLinesSplitsItAlone) {
    std::size_t visible = 0;
    std::size_t hiddenCount = 0;
    for (int view = 0; view < 3; ++view) {
        std::vector<Quadric> quadrics;
        quadrics.emplace_back(1, 1, 40, 40, 4);
        quadrics.emplace_back(0.5, 2, 40, 40, 4);
        quadrics.emplace_back(2, 0.3, 40, 40, 4);
        // Sparse, its segments longer than a pixel.
        quadrics.emplace_back(1.5, 0.7, 10, 8, 2);
        quadrics[1].ApplyTransform(Translation(Vector3(0.6, 0.2, 0)));
        quadrics[2].ApplyTransform(Translation(Vector3(-0.3, 0.5, 0.4)) *
                                   Rotation(Vector3(0, 1, 0), 0.5));
        quadrics[3].ApplyTransform(Translation(Vector3(0.2, -0.4, 0.3)));
        Camera camera;
        camera.SetViewport(CRect(0, 0, 240, 180));
        camera.Initialize(Vector3(2, 2, 2));
        // The drags end at (20, 30), (60, 5) and (100, -20) for views 0, 1 and 2.
        camera.Turn(CPoint(0, 0), CPoint(40 * view + 20, 30 - 25 * view), 0.01);
        if (view == 2) {
            camera.Wheel(120 * 2, 1.0);
        }
        std::vector<const Wireframe*> wireframes;
        // Pointers are taken only once the vector is complete, since a later emplace_back could
        // move the quadrics.
        for (const Quadric& q : quadrics) {
            wireframes.push_back(&q);
        }
        const HiddenLines hidden(camera, wireframes);
        for (int item = 0; item < 4; ++item) {
            const Wireframe& w = *wireframes[static_cast<std::size_t>(item)];
            const Matrix4 m = camera.GetSceneMatrix() * w.GetTransform();
            const SplitLines expected = SplitAlone(camera, hidden, item, w, m);
            const SplitLines fast = Projected(camera, hidden, item, w, m);
            EXPECT_EQ(fast.visible, expected.visible) << "view " << view << " item " << item;
            EXPECT_EQ(fast.hidden, expected.hidden) << "view " << view << " item " << item;
            visible += expected.visible.size();
            hiddenCount += expected.hidden.size();
        }
    }
    // These floors, summed over twelve comparisons, stop the test from passing on empty or nearly
    // empty line lists.
    EXPECT_GT(visible, 4000u);
    EXPECT_GT(hiddenCount, 6000u);
}

} // namespace
