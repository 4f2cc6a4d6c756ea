// The renderer on several threads: the straightforward lines in their order,
// a cancel, a failing drawer and a failing wireframe.

#include "view/WireframeRenderer.h"
#include "platform/core/CInvalidArgException.h"
#include "scene/Quadric.h"
#include "tests/support/PlatformTestSupport.h"
#include "tests/view/PointList.h"
#include "tests/view/StraightforwardLines.h"
#include "view/Camera.h"
#include "view/PixelPolylines.h"
#include "view/WorkerThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <vector>

namespace {

// What one Render call handed to its drawer. The lines are kept twice, in the order of the calls
// and sorted by item.
struct Drawn {
    std::vector<int> items; // the item of every call, in order
    Lines lines;
    std::vector<Lines> byItem;
};

// Runs the renderer with a drawer that records its calls. The result of Render goes to finished
// when the caller passes one; a null cancel means the run cannot be cancelled.
Drawn Render(WireframeRenderer& renderer, const Camera& camera,
             const std::vector<WireframeRenderer::Item>& items,
             const std::atomic<bool>* cancel = nullptr, bool* finished = nullptr) {
    Drawn drawn;
    drawn.byItem.resize(items.size());
    std::atomic<int> inside{0};
    const bool done = renderer.Render(
        camera, items,
        [&](int item, const PixelPolylines& lines) {
            // fetch_add returns the count before the call, so a drawer that overlaps another sees
            // 1 or more. The vectors filled below have no lock and rely on the calls coming one at
            // a time.
            EXPECT_EQ(inside.fetch_add(1), 0) << "two drawers at once";
            drawn.items.push_back(item);
            Append(lines, drawn.lines);
            Append(lines, drawn.byItem[static_cast<std::size_t>(item)]);
            inside.fetch_sub(1);
        },
        cancel);
    if (finished != nullptr) {
        *finished = done;
    }
    return drawn;
}

// The parameter is the thread count given to the renderer.
class RendererThreads : public testing::TestWithParam<int> {};

TEST_P(RendererThreads, DrawTheLinesInTheStraightforwardOrder) {
    const Camera camera = SmallCamera();
    const Matrix4 scene = camera.GetSceneMatrix();
    const Quadric a(1, 1, 30, 20, 3);
    const Quadric b(0.4, 2, 25, 31, 2);
    // This item yields no segments, so it adds nothing to the expected lines, but the drawer must
    // still be called for it.
    const PointList none({{}, {{0, 0, 0}}});
    const Quadric c(2, 0.3, 17, 12, 5);
    const std::vector<WireframeRenderer::Item> items = {
        {&a, scene}, {&none, scene}, {&b, scene}, {&c, scene}};
    Lines expected;
    for (const auto& item : items) {
        const Lines l = Straightforward(camera, *item.wireframe, item.matrix);
        expected.insert(expected.end(), l.begin(), l.end());
    }

    WorkerThreads threads;
    WireframeRenderer renderer(threads);
    renderer.SetThreadCount(GetParam());
    // The chunk size decides how the work is split among the threads and must not show in the
    // result. A chunk of 1 splits it the most; the last value is the renderer's own constant.
    for (int chunk : {1, 7, 100, WireframeRenderer::kChunkSegments}) {
        renderer.SetChunkSegments(chunk);
        const Drawn drawn = Render(renderer, camera, items);
        ASSERT_EQ(drawn.lines, expected) << "chunks of " << chunk;
        // Every item, in order, the one without segments too.
        ASSERT_FALSE(drawn.items.empty());
        EXPECT_EQ(drawn.items.front(), 0);
        EXPECT_EQ(drawn.items.back(), 3);
        for (std::size_t k = 1; k < drawn.items.size(); ++k) {
            // Items never go back and never skip. With the ends 0 and 3 this proves that each was
            // drawn: 0, 0, 1, 2, 3 passes, while 0, 2, 3 fails because 2 is more than 0 + 1.
            EXPECT_GE(drawn.items[k], drawn.items[k - 1]);
            EXPECT_LE(drawn.items[k], drawn.items[k - 1] + 1);
        }
    }
}

TEST_P(RendererThreads, StopWhenCancelledAndPassOnAFailure) {
    const Camera camera = SmallCamera();
    const Quadric q(1, 1, 40, 40, 4);
    const std::vector<WireframeRenderer::Item> items = {{&q, camera.GetSceneMatrix()}};
    WorkerThreads threads;
    WireframeRenderer renderer(threads);
    renderer.SetThreadCount(GetParam());
    // The chunks must be small enough for the quadric to need more than three drawer calls, or the
    // cancel below would come too late to stop anything.
    renderer.SetChunkSegments(50);

    std::atomic<bool> cancel{false};
    int calls = 0;
    const bool done = renderer.Render(
        camera, items,
        [&](int, const PixelPolylines&) {
            if (++calls == 3) {
                // Set from inside the drawer, the flag must keep any further call from starting,
                // even when other threads have chunks ready. That is why the count is exactly 3.
                cancel = true;
            }
        },
        &cancel);
    EXPECT_FALSE(done);
    EXPECT_EQ(calls, 3);

    // A failing drawer: its exception comes out of Render, once.
    calls = 0;
    const CString reason = ExpectThrown<CInvalidArgException>([&] {
        renderer.Render(camera, items, [&](int, const PixelPolylines&) {
            if (++calls == 2) {
                throw new CInvalidArgException(L"the drawer failed");
            }
        });
    });
    EXPECT_EQ(reason, CString(L"the drawer failed"));
    // No drawer call follows the one that threw.
    EXPECT_EQ(calls, 2);
    // And the renderer works on.
    bool finished = false;
    // The same renderer and threads are used after a cancel and a failure, so neither may leave
    // anything behind that stops a later run.
    Render(renderer, camera, items, nullptr, &finished);
    EXPECT_TRUE(finished);
}

INSTANTIATE_TEST_SUITE_P(Counts, RendererThreads, testing::Values(1, 2, 3, 8));

// A wireframe whose points fail from one polyline on, as a bad index would.
class Failing : public Wireframe {
public:
    // 40 polylines of 30 points have 29 segments each, 1160 in all. Polylines 25 to 39 fail, which
    // is 435 of them, so the failure comes after a good part.
    int GetPolylineCount() const override { return 40; }
    int GetPointCount(int i) const override {
        CheckPolylineIndex(i);
        return 30;
    }
    Vector3 GetPoint(int i, int j) const override {
        CheckPointIndex(i, j);
        if (i >= 25) {
            throw new CInvalidArgException(L"no such point");
        }
        return Vector3(0.01 * j, 0.02 * i, 0);
    }
};

TEST(WireframeRenderer, AWireframeThatFailsStopsEveryThread) {
    const Camera camera = SmallCamera();
    const Failing w;
    WorkerThreads threads;
    WireframeRenderer renderer(threads);
    renderer.SetThreadCount(4);
    // A chunk of 10 is shorter than one polyline's 29 segments, so the failing part spreads over
    // many chunks and several threads can run into it.
    renderer.SetChunkSegments(10);
    // Several threads may fail; one exception comes out and the others are
    // deleted (the sanitizer run finds one that is not).
    const CString reason = ExpectThrown<CInvalidArgException>([&] {
        // The drawer does nothing, so the exception can only come from the wireframe's points.
        renderer.Render(camera, {{&w, camera.GetSceneMatrix()}}, [](int, const PixelPolylines&) {});
    });
    EXPECT_EQ(reason, CString(L"no such point"));
}

} // namespace
