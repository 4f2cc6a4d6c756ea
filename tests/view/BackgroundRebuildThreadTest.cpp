// The thread that makes the rebuilds in the background (BackgroundRebuild) on
// its own, with wireframes that show what it draws.

#include "platform/core/CInvalidArgException.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/GdiConstants.h"
#include "tests/view/ViewTestSupport.h"
#include "view/BackgroundRebuild.h"
#include "view/WireframeRenderer.h"
#include "view/WorkerThreads.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <exception>
#include <thread>

namespace {

using Rebuild = ::BackgroundRebuild;

// Width and height differ, so a picture with the two exchanged would fail the size check.
constexpr CSize kSize(97, 71);

// Gives the same state on each call, so pictures made by separate PictureOf calls can be compared
// pixel for pixel.
Camera SmallCamera() {
    Camera camera;
    camera.SetViewport(Camera::ComputeViewport(kSize));
    camera.Initialize(Vector3(2, 2, 2));
    return camera;
}

// polylines short polylines; every point asked for is counted, and from
// polyline failFrom on the points fail, as a bad index would. Each point can
// take pause to come.
class CountedWireframe : public Wireframe {
public:
    // With the default failFrom no point fails: a valid polyline index is always below INT_MAX.
    explicit CountedWireframe(int polylines, int failFrom = INT_MAX,
                              std::chrono::microseconds pause = {})
        : m_polylines(polylines), m_failFrom(failFrom), m_pause(pause) {}

    int GetPolylineCount() const override { return m_polylines; }
    int GetPointCount(int i) const override {
        CheckPolylineIndex(i);
        return 2;
    }
    // Counts the point before it pauses or fails. Points() above 0 therefore tells that drawing
    // has begun, even while the first point is still on its way, and a failing point is counted
    // too.
    Vector3 GetPoint(int i, int j) const override {
        CheckPointIndex(i, j);
        ++m_points;
        if (m_pause.count() > 0) {
            std::this_thread::sleep_for(m_pause);
        }
        if (i >= m_failFrom) {
            // Thrown as a pointer to a new object, so whoever catches it has to delete it.
            throw new CInvalidArgException(L"no such point");
        }
        // Spreads the polylines as level lines: i = 0 lies at y = -0.5, i = 25 at -0.25 and i = 99
        // at 0.49; i = 100 starts again at -0.5.
        const double y = -0.5 + static_cast<double>(i % 100) / 100;
        return Vector3(j == 0 ? -0.5 : 0.5, y, 0);
    }
    int Points() const { return m_points; }

private:
    int m_polylines;
    int m_failFrom;
    std::chrono::microseconds m_pause;
    // Mutable because GetPoint is const, atomic because the drawing thread counts while the test's
    // thread reads.
    mutable std::atomic<int> m_points{0};
};

// The rebuilds that told they were done, as the view counts its messages.
class DoneCount {
public:
    // The callback keeps a pointer to this object, which must therefore outlive the rebuild that
    // calls it. The lock is released before the waiters are woken, so that they can take it at
    // once.
    Rebuild::Done Callback() {
        return [this] {
            {
                const Monitor::Lock lock = m_monitor.Enter();
                ++m_count;
            }
            m_monitor.NotifyAll();
        };
    }
    // Until count rebuilds have told it; false after a minute without.
    bool WaitFor(int count) {
        Monitor::Lock lock = m_monitor.Enter();
        // The count is a running total and is tested under the lock, so a rebuild done before the
        // wait began is not missed. A test's second rebuild is awaited with 2, not with 1 again.
        return m_monitor.WaitFor(lock, std::chrono::minutes(1), [&] { return m_count >= count; });
    }
    int Count() {
        const Monitor::Lock lock = m_monitor.Enter();
        return m_count;
    }

private:
    Monitor m_monitor;
    int m_count = 0;
};

// The picture is given the wireframe's address. The tests declare their wireframes before the
// Rebuild, so that the thread is gone before they are.
ScenePicture PictureOf(const Wireframe& w, const Camera& camera = SmallCamera()) {
    ScenePicture::Style style;
    style.threadCount = 1;
    return ScenePicture({&w}, kSize, camera, style);
}

// threads stands before renderer, which is built on it. Each test's Rebuild is a local of the test
// body and so goes before the renderer and the count it uses.
class BackgroundRebuildThread : public testing::Test {
protected:
    BackgroundRebuildThread() { renderer.SetChunkSegments(1); }

    WorkerThreads threads;
    WireframeRenderer renderer{threads};
    DoneCount done;
    CDC dc;
    CBitmap picture;
};

TEST_F(BackgroundRebuildThread, HandsOverThePictureDrawnWithinAPaint) {
    const CountedWireframe w(50);
    Rebuild rebuild(renderer, done.Callback());
    // The 7 is the owner's number for the state asked for; it comes back with the picture.
    EXPECT_TRUE(rebuild.Request(PictureOf(w), 7));
    ASSERT_TRUE(done.WaitFor(1));
    dc.CreateCompatibleDC(nullptr);
    const Rebuild::Handover handover = rebuild.Take(picture, dc, nullptr, 7);
    EXPECT_EQ(handover.kind, Rebuild::Handover::Kind::finished);
    EXPECT_EQ(handover.state, 7U);
    ASSERT_TRUE(handover.swapped);
    ASSERT_EQ(picture.GetSize(), kSize);

    // The picture to compare with is drawn on the test's own thread, after the background one has
    // finished with the shared renderer.
    CDC atOnceDC;
    atOnceDC.CreateCompatibleDC(nullptr);
    CBitmap atOnce;
    ScenePicture::MakeBitmap(atOnce, atOnceDC, kSize, 1, false);
    CBrush background(GetSysColor(COLOR_WINDOW));
    EXPECT_TRUE(PictureOf(w).Draw(atOnceDC, &background, renderer));
    EXPECT_EQ(picture.GetImage(), atOnce.GetImage());
    // Taken once.
    EXPECT_EQ(rebuild.Take(picture, dc, nullptr, 7).kind, Rebuild::Handover::Kind::none);
    dc.DeleteDC();
    atOnceDC.DeleteDC();
}

TEST_F(BackgroundRebuildThread, ANewerRequestReplacesOneThatWaits) {
    // The first is drawn slowly enough for the others to wait behind it.
    const CountedWireframe first(200, INT_MAX, std::chrono::microseconds(200));
    const CountedWireframe second(50);
    const CountedWireframe third(50);
    Rebuild rebuild(renderer, done.Callback());
    EXPECT_TRUE(rebuild.Request(PictureOf(first), 1));
    // Without this wait the second request could replace the first before the thread had begun it.
    // The first then has 400 points of at least 200 microseconds each, some 80 ms, in which the
    // other two arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.Points() > 0; }, 60000));
    EXPECT_FALSE(rebuild.Request(PictureOf(second), 2));
    EXPECT_FALSE(rebuild.Request(PictureOf(third), 3));
    EXPECT_TRUE(rebuild.IsBusy());
    ASSERT_TRUE(done.WaitFor(1));
    dc.CreateCompatibleDC(nullptr);
    // State 3 is the newest, yet the finished picture of state 1 is still handed over; taking it
    // lets the waiting request start.
    EXPECT_EQ(rebuild.Take(picture, dc, nullptr, 3).state, 1U);
    ASSERT_TRUE(done.WaitFor(2));
    EXPECT_EQ(rebuild.Take(picture, dc, nullptr, 3).state, 3U);
    EXPECT_EQ(second.Points(), 0) << "a replaced request is never drawn";
    EXPECT_GT(third.Points(), 0);
    EXPECT_FALSE(rebuild.IsBusy());
    dc.DeleteDC();
}

TEST_F(BackgroundRebuildThread, AFinishedPictureWaitsToBeTakenBeforeTheNextStarts) {
    const CountedWireframe first(20);
    const CountedWireframe second(20);
    Rebuild rebuild(renderer, done.Callback());
    rebuild.Request(PictureOf(first), 1);
    ASSERT_TRUE(done.WaitFor(1));
    EXPECT_FALSE(rebuild.Request(PictureOf(second), 2));
    // Gives the thread time in which it could wrongly begin the second picture.
    rebuild.WaitWhileBusy(std::chrono::milliseconds(50));
    EXPECT_EQ(second.Points(), 0);
    dc.CreateCompatibleDC(nullptr);
    // A picture of another scale than the one asked for stays.
    const PixelScale other(2);
    EXPECT_EQ(rebuild.Take(picture, dc, &other, 2).kind, Rebuild::Handover::Kind::none);
    // The refused Take above left the picture in place, so this one still gets it, and only now is
    // the second drawn.
    EXPECT_EQ(rebuild.Take(picture, dc, nullptr, 2).state, 1U);
    ASSERT_TRUE(done.WaitFor(2));
    EXPECT_GT(second.Points(), 0);
    dc.DeleteDC();
}

TEST_F(BackgroundRebuildThread, StopCancelsTheRebuildInProgressAtOnce) {
    // Most of a minute of points, one segment a chunk.
    const CountedWireframe slow(100000, INT_MAX, std::chrono::microseconds(200));
    Rebuild rebuild(renderer, done.Callback());
    rebuild.Request(PictureOf(slow), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slow.Points() > 0; }, 60000));
    rebuild.Stop();
    const int points = slow.Points();
    // Uncancelled, the rebuild would ask for 200000 points.
    EXPECT_LT(points, 1000);
    EXPECT_FALSE(rebuild.IsBusy());
    QTest::qWait(20);
    // In those 20 ms a thread still drawing could have asked for up to 100 more points.
    EXPECT_EQ(slow.Points(), points) << "nothing is drawn after Stop";
    EXPECT_EQ(done.Count(), 0) << "a cancelled rebuild is not told";
    EXPECT_EQ(rebuild.Take(picture, dc, nullptr, 1).kind, Rebuild::Handover::Kind::none);
}

TEST_F(BackgroundRebuildThread, AFailureIsHandedOverForTheNewestStateOnly) {
    // Polylines 0 to 24 give their points; number 25 is the first to fail.
    const CountedWireframe failing(40, 25);
    Rebuild rebuild(renderer, done.Callback());
    rebuild.Request(PictureOf(failing), 4);
    ASSERT_TRUE(done.WaitFor(1));
    EXPECT_TRUE(rebuild.HasFailed());
    Rebuild::Handover handover = rebuild.Take(picture, dc, nullptr, 4);
    EXPECT_EQ(handover.kind, Rebuild::Handover::Kind::failed);
    // Rethrowing passes on the same pointer, and ExpectThrown deletes what it points to, so
    // handover.error must not be rethrown again.
    const CString reason =
        ExpectThrown<CInvalidArgException>([&] { std::rethrow_exception(handover.error); });
    EXPECT_EQ(reason, CString(L"no such point"));
    EXPECT_FALSE(rebuild.HasFailed());

    // Of a state the owner has left behind, the failure is discarded (the
    // sanitizer run finds one that is not deleted).
    rebuild.Request(PictureOf(failing), 5);
    ASSERT_TRUE(done.WaitFor(2));
    // The failure is of state 5 while the owner is at 6: the kind still tells of it, but no error
    // comes along.
    handover = rebuild.Take(picture, dc, nullptr, 6);
    EXPECT_EQ(handover.kind, Rebuild::Handover::Kind::failed);
    EXPECT_FALSE(handover.error);
}

TEST_F(BackgroundRebuildThread, AFailureNotTakenGoesWithTheRebuild) {
    const CountedWireframe failing(40, 0);
    Rebuild rebuild(renderer, done.Callback());
    rebuild.Request(PictureOf(failing), 1);
    ASSERT_TRUE(done.WaitFor(1));
    EXPECT_TRUE(rebuild.HasFailed());
    // Stop and the destructor delete it (the sanitizer run finds one that is not).
    rebuild.Stop();
    EXPECT_FALSE(rebuild.HasFailed());
    // A stopped Rebuild takes requests again. This second failure is left untaken for the
    // destructor.
    rebuild.Request(PictureOf(failing), 2);
    ASSERT_TRUE(done.WaitFor(2));
}

} // namespace
