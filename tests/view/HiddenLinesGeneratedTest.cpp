// Hidden lines of generated scenes without Qt: the classification against
// plain ray marching with the inside-outside function, at points away from
// silhouettes, a walk along polylines as the renderer does it, and segments
// whose own surface faces the camera alike all along.

#include "tests/view/HiddenLinesScenes.h"
#include "view/HiddenLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using hidden_lines_test::GeneratedScene;
using hidden_lines_test::Normalized;

// At points whose marched answer stays the same a pixel away on every side,
// the classification is the marching's, and every piece a segment is split
// into is what its middle is.
TEST(HiddenLines, GeneratedScenesAgreeWithRayMarchingAwayFromSilhouettes) {
    int compared = 0;
    int hiddenSeen = 0;
    int differing = 0;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const GeneratedScene scene(seed);
        const std::vector<const Wireframe*> wireframes = scene.Wireframes();
        const HiddenLines hidden(scene.GetCamera(), wireframes);
        std::vector<HiddenLines::Piece> pieces;
        for (int item = 0; item < 4; ++item) {
            const Wireframe& w = *wireframes[static_cast<std::size_t>(item)];
            for (int i = 0; i < w.GetPolylineCount(); i += 2) {
                for (int j = 0; j + 1 < w.GetPointCount(i); j += 3) {
                    const Vector3 a = w.GetPoint(i, j);
                    const Vector3 b = w.GetPoint(i, j + 1);
                    const double u = item == 3 ? 0.37 : 0.5;
                    const std::optional<bool> oracle = scene.Oracle(hidden, item, i, j, u, 0, 0);
                    bool stable = oracle.has_value();
                    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                        stable = stable && scene.Oracle(hidden, item, i, j, u, dx, dy) == oracle;
                    }
                    const Vector3 n =
                        Normalized(scene.GetCamera(), w.GetTransform(), lerp(a, b, u));
                    if (!stable || std::fabs(n.x()) > 1 || std::fabs(n.y()) > 1) {
                        continue;
                    }
                    const bool expected = *oracle;
                    ++compared;
                    hiddenSeen += expected ? 1 : 0;
                    const bool got = hidden.IsHidden(item, i, j, a, b, n);
                    differing += got != expected ? 1 : 0;
                    EXPECT_EQ(got, expected) << "seed " << seed << " item " << item << " polyline "
                                             << i << " segment " << j;

                    const Vector3 p = Normalized(scene.GetCamera(), w.GetTransform(), a);
                    const Vector3 q = Normalized(scene.GetCamera(), w.GetTransform(), b);
                    hidden.Split(item, i, j, a, b, p, q, pieces);
                    const CRect& v = scene.GetCamera().GetViewport();
                    const double pixels = std::max(std::fabs(q.x() - p.x()) * (v.Width() - 1),
                                                   std::fabs(q.y() - p.y()) * (v.Height() - 1)) *
                                          0.5;
                    for (const HiddenLines::Piece& piece : pieces) {
                        // A piece within the tolerance of a change has no middle of its
                        // own: at a pole the end point alone may differ from the rest.
                        if ((piece.to - piece.from) * pixels <= 2 * HiddenLines::kChangeTolerance) {
                            continue;
                        }
                        const Vector3 mid = lerp(p, q, (piece.from + piece.to) * 0.5);
                        EXPECT_EQ(hidden.IsHidden(item, i, j, a, b, mid), piece.hidden)
                            << "seed " << seed << " item " << item << " polyline " << i
                            << " segment " << j << " piece " << piece.from << " to " << piece.to;
                    }
                }
            }
        }
    }
    EXPECT_EQ(differing, 0) << compared << " compared, " << hiddenSeen << " hidden";
    // Enough of both kinds to mean something.
    EXPECT_GT(compared, 300);
    EXPECT_GT(hiddenSeen, 50);
    EXPECT_GT(compared - hiddenSeen, 50) << compared << " compared";
}

// Walking a polyline, as the renderer does, each segment takes its first
// point's visibility from the one before and its ends' own surface from their
// normals: each point is what the inside-outside function says, and every
// piece longer than a pixel is what its middle is.
TEST(HiddenLines, AWalkAlongPolylinesSplitsAsEachSegmentAlone) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const GeneratedScene scene(seed);
        const std::vector<const Wireframe*> wireframes = scene.Wireframes();
        const HiddenLines hidden(scene.GetCamera(), wireframes);
        const CRect& v = scene.GetCamera().GetViewport();
        std::vector<HiddenLines::Piece> pieces;
        int hiddenPieces = 0;
        for (int item = 0; item < 3; ++item) {
            const Wireframe& w = *wireframes[static_cast<std::size_t>(item)];
            for (int i = 0; i < w.GetPolylineCount(); ++i) {
                int carry = -1;
                for (int j = 0; j + 1 < w.GetPointCount(i); ++j) {
                    const Vector3 a = w.GetPoint(i, j);
                    const Vector3 b = w.GetPoint(i, j + 1);
                    const Vector3 p = Normalized(scene.GetCamera(), w.GetTransform(), a);
                    const Vector3 q = Normalized(scene.GetCamera(), w.GetTransform(), b);
                    hidden.Split(item, i, j, a, b, p, q, true, true, carry, pieces);
                    ASSERT_GE(carry, 0);
                    EXPECT_EQ(carry != 0, pieces.back().hidden);
                    // The point's own surface by its normal, and by the
                    // inside-outside function just before it.
                    EXPECT_EQ(carry != 0, hidden.IsHidden(item, i, j, a, b, q))
                        << "seed " << seed << " item " << item << " point " << i << ", " << j + 1;
                    const double length = std::max(std::fabs(q.x() - p.x()) * (v.Width() - 1),
                                                   std::fabs(q.y() - p.y()) * (v.Height() - 1)) /
                                          2;
                    for (const HiddenLines::Piece& piece : pieces) {
                        if ((piece.to - piece.from) * length < 2) {
                            continue;
                        }
                        hiddenPieces += piece.hidden ? 1 : 0;
                        const Vector3 mid = lerp(p, q, (piece.from + piece.to) * 0.5);
                        EXPECT_EQ(hidden.IsHidden(item, i, j, a, b, mid), piece.hidden)
                            << "seed " << seed << " item " << item << " polyline " << i
                            << " segment " << j;
                    }
                }
            }
        }
        EXPECT_GT(hiddenPieces, 20);
    }
}

// Where a segment's normals show its own surface facing alike all along, the
// inside-outside function agrees at points between its ends: hidden all along
// where it turns away, and split as with its own surface tested where it
// faces the camera.
TEST(HiddenLines, ASegmentsSettledFacingHoldsAllAlongIt) {
    int settled[2] = {0, 0};
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const GeneratedScene scene(seed);
        const std::vector<const Wireframe*> wireframes = scene.Wireframes();
        const HiddenLines hidden(scene.GetCamera(), wireframes);
        std::vector<HiddenLines::Piece> tested;
        std::vector<HiddenLines::Piece> untested;
        for (int item = 0; item < 3; ++item) {
            const Wireframe& w = *wireframes[static_cast<std::size_t>(item)];
            for (int i = 0; i < w.GetPolylineCount(); ++i) {
                for (int j = 0; j + 1 < w.GetPointCount(i); ++j) {
                    const Vector3 a = w.GetPoint(i, j);
                    const Vector3 b = w.GetPoint(i, j + 1);
                    Vector3 normals[2];
                    ASSERT_TRUE(hidden.GetNormals(item, i, j, 2, normals));
                    const int facing = hidden.SettledFacing(item, a, b, normals[0], normals[1]);
                    if (facing < 0) {
                        continue;
                    }
                    ++settled[facing];
                    const Vector3 p = Normalized(scene.GetCamera(), w.GetTransform(), a);
                    const Vector3 q = Normalized(scene.GetCamera(), w.GetTransform(), b);
                    if (facing == 1) {
                        for (const double u : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                            EXPECT_TRUE(hidden.IsHidden(item, i, j, a, b, lerp(p, q, u)))
                                << "seed " << seed << " item " << item << " point " << i << ", "
                                << j << " at " << u;
                        }
                        continue;
                    }
                    hidden.Split(item, i, j, a, b, p, q, -1, -1, tested, false);
                    hidden.Split(item, i, j, a, b, p, q, -1, -1, untested, true);
                    ASSERT_EQ(tested.size(), untested.size())
                        << "seed " << seed << " item " << item << " point " << i << ", " << j;
                    for (std::size_t k = 0; k < tested.size(); ++k) {
                        EXPECT_EQ(tested[k].hidden, untested[k].hidden);
                        EXPECT_EQ(tested[k].to, untested[k].to);
                    }
                }
            }
        }
    }
    EXPECT_GT(settled[0], 100);
    EXPECT_GT(settled[1], 100);
}

} // namespace
