// Rebuilds in the background, as the desktop window has them, and the
// thread that makes them (BackgroundRebuild) on its own. The view's: a paint never
// waits for more than about a frame, shows the last finished picture under
// the busy cursor meanwhile, and the finished picture is the one a rebuild
// within the paint gives. A newer camera state lets the rebuild in progress
// finish and be shown, the next one is of the newest state, and the view lets
// go of its document at once before it changes.

#include "view/BackgroundRebuild.h"
#include "platform/core/CInvalidArgException.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/GdiConstants.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/view/ViewTestSupport.h"
#include "view/WireframeRenderer.h"
#include "view/WorkerThreads.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <thread>

namespace {

constexpr QRgb kUnpainted = qRgb(255, 0, 255); // what ViewFixture::Paint starts from

// Some two million segments: far more than a frame's work on one thread.
const std::string kSlowScene = Records("240 180", "0.01 0.5", "1 1 1 1 1 250 250 8",
                                       "0.5 2 1 1 1 250 250 8", "2 0.3 1 1 1 250 250 8");

// The picture that a rebuild within the paint gives for the same camera.
QImage PaintedAtOnce(const std::string& scene, const std::function<void(COskeltView&)>& steps) {
    ViewFixture f;
    f.Load(scene);
    f.Start();
    steps(f.view);
    f.Paint();
    return pixel::Of(f.view.GetPicture().GetImage());
}

void NoSteps(COskeltView&) {}

void TurnRight(COskeltView& view) {
    Drag(view, CPoint(0, 0), CPoint(40, 10));
}

// n small turns, as the steps of a drag.
std::function<void(COskeltView&)> Turns(int n) {
    return [n](COskeltView& view) {
        for (int i = 0; i < n; ++i) {
            Drag(view, CPoint(0, 0), CPoint(3, 1));
        }
    };
}

bool Busy() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

class BackgroundRebuild : public testing::Test {
protected:
    BackgroundRebuild() {
        f.Load(kSlowScene);
        f.view.SetBackgroundRebuild(true);
        f.view.SetRenderThreadCount(1);
        f.Start();
    }
    ~BackgroundRebuild() override { EXPECT_FALSE(Busy()); }

    // Lets the application's thread take the finished picture.
    bool WaitUntilValid() {
        return QTest::qWaitFor([this] { return f.view.IsPictureValid(); }, 60000);
    }

    ViewFixture f;
};

TEST_F(BackgroundRebuild, APaintDoesNotWaitAndShowsThePictureOnceItIsDone) {
    const auto start = std::chrono::steady_clock::now();
    const QImage first = f.Paint();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, std::chrono::seconds(1));
    EXPECT_FALSE(f.view.IsPictureValid());
    EXPECT_TRUE(f.view.IsRebuilding());
    EXPECT_TRUE(Busy());
    // No picture has been finished yet: the paint copies none.
    EXPECT_EQ(first.pixel(0, 0), kUnpainted);

    ASSERT_TRUE(WaitUntilValid());
    EXPECT_FALSE(f.view.IsRebuilding());
    EXPECT_FALSE(Busy());
    EXPECT_EQ(f.Paint(), PaintedAtOnce(kSlowScene, NoSteps));
}

TEST_F(BackgroundRebuild, ARebuildInProgressIsShownAndTheNextIsOfTheNewestState) {
    f.Paint();
    ASSERT_TRUE(f.view.IsRebuilding());
    // Newer states while the first is drawn, each asked for by a paint but
    // the last, whose paint has not come yet when the first is taken.
    for (int i = 1; i <= 4; ++i) {
        Turns(1)(f.view);
        f.Paint();
        EXPECT_TRUE(f.view.IsRebuilding());
    }
    Turns(1)(f.view);
    // The picture is taken when its message comes.
    ASSERT_TRUE(QTest::qWaitFor([this] { return f.view.IsPictureDrawn(); }, 60000));
    QImage shown = f.Paint();
    EXPECT_EQ(shown, PaintedAtOnce(kSlowScene, NoSteps)) << "the unturned picture is finished";
    EXPECT_FALSE(f.view.IsPictureValid());
    // The next picture is the last state's: none in between is drawn.
    const QImage first = shown;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (shown = f.Paint()) != first; }, 60000));
    EXPECT_TRUE(f.view.IsPictureValid());
    EXPECT_EQ(shown, PaintedAtOnce(kSlowScene, Turns(5)));
}

TEST_F(BackgroundRebuild, PicturesFollowADragThatNeverPausesAndTheLastIsItsEnd) {
    const auto started = std::chrono::steady_clock::now();
    PaintedAtOnce(kSlowScene, NoSteps);
    const auto rebuild = std::chrono::steady_clock::now() - started;

    // Moves far more often than a picture can be drawn, as a drag on a large
    // scene makes them, with the window's events between them.
    f.Paint();
    int steps = 0;
    int shown = 0;
    QImage last = f.Paint();
    const auto until = std::chrono::steady_clock::now() + 8 * rebuild + std::chrono::seconds(2);
    while (shown < 3 && std::chrono::steady_clock::now() < until) {
        Turns(1)(f.view);
        ++steps;
        QTest::qWait(2);
        const QImage now = f.Paint();
        shown += now != last ? 1 : 0;
        last = now;
    }
    EXPECT_EQ(shown, 3) << "pictures shown during " << steps << " moves";
    ASSERT_TRUE(WaitUntilValid());
    EXPECT_EQ(f.Paint(), PaintedAtOnce(kSlowScene, Turns(steps)));
}

TEST_F(BackgroundRebuild, TheLastFinishedPictureIsShownWhileTheNextIsDrawn) {
    f.Paint();
    ASSERT_TRUE(WaitUntilValid());
    const QImage unturned = f.Paint();
    // A paint that does not wait for the frame: on a fast machine the rebuild
    // could otherwise be done within it and show the turned picture at once.
    f.view.SetFrameWaitMilliseconds(0);
    TurnRight(f.view);
    EXPECT_EQ(f.Paint(), unturned);
    EXPECT_TRUE(Busy());
    ASSERT_TRUE(WaitUntilValid());
    EXPECT_NE(f.Paint(), unturned);
}

TEST_F(BackgroundRebuild, TheViewLetsGoOfItsDocumentBeforeItChanges) {
    f.Paint();
    ASSERT_TRUE(f.view.IsRebuilding());
    f.view.OnDocumentChanging();
    EXPECT_FALSE(f.view.IsRebuilding());
    EXPECT_FALSE(Busy());
    // Paints while the document changes start nothing.
    f.Paint();
    EXPECT_FALSE(f.view.IsRebuilding());
    // The scene goes (a rebuild still reading it would now read freed memory).
    f.doc.OnNewDocument();
    f.Load(kThreeSpheres);
    f.view.OnDocumentChanged();
    f.view.OnInitialUpdate();
    f.Paint();
    ASSERT_TRUE(WaitUntilValid());
    EXPECT_EQ(f.Paint(), PaintedAtOnce(std::string(kThreeSpheres), NoSteps));
}

TEST(BackgroundRebuildOfASmallScene, IsDoneWithinThePaint) {
    ViewFixture f;
    f.Load(kThreeSpheres);
    f.view.SetBackgroundRebuild(true);
    // A frame on a machine too busy to draw 447 segments in 16 ms.
    f.view.SetFrameWaitMilliseconds(60000);
    f.Start();
    const QImage shown = f.Paint();
    EXPECT_EQ(shown, PaintedAtOnce(std::string(kThreeSpheres), NoSteps));
    EXPECT_FALSE(Busy());
}

} // namespace

namespace {

// About 1.5 million points: below the count from which a drag may thin a
// scene, though far more than a frame's work on one thread.
const std::string kBelowCoarseScene = Records("240 180", "0.01 0.5", "1 1 1 1 1 250 250 4",
                                              "0.5 2 1 1 1 250 250 4", "2 0.3 1 1 1 250 250 4");

// The picture during a drag: pressed and moved, not released, with the
// window's events until a new picture is there; the drag goes on.
QImage DuringADrag(ViewFixture& f, const QImage& before) {
    f.view.OnLButtonDown(MK_LBUTTON, CPoint(0, 0));
    f.view.OnMouseMove(MK_LBUTTON, CPoint(40, 10));
    QImage shown;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (shown = f.Paint()) != before; }, 60000));
    EXPECT_TRUE(f.view.IsDragging());
    return shown;
}

TEST_F(BackgroundRebuild, ADragOfAVeryLargeSceneShowsACoarserPictureUntilItEnds) {
    f.Paint();
    ASSERT_TRUE(WaitUntilValid());
    const QImage exact = PaintedAtOnce(kSlowScene, TurnRight);
    const QImage coarse = DuringADrag(f, f.Paint());
    EXPECT_NE(coarse, exact);
    EXPECT_FALSE(f.view.IsPictureValid()) << "a coarser picture is not the camera's";
    // Fewer lines, the same axes and box: far fewer dark pixels, some still.
    const auto dark = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_LT(dark(coarse), dark(exact));
    EXPECT_GT(dark(coarse), 0);

    f.view.OnLButtonUp(0, CPoint(40, 10));
    EXPECT_FALSE(f.view.IsPictureValid());
    f.Paint();
    ASSERT_TRUE(WaitUntilValid());
    EXPECT_EQ(f.Paint(), exact) << "the drag's end draws the exact picture";
}

TEST(BackgroundRebuildBelowTheCoarseCount, DragsWithTheExactPicture) {
    ViewFixture f;
    f.Load(kBelowCoarseScene);
    f.view.SetBackgroundRebuild(true);
    f.view.SetRenderThreadCount(1);
    f.Start();
    f.Paint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.view.IsPictureValid(); }, 60000));
    const QImage shown = DuringADrag(f, f.Paint());
    EXPECT_TRUE(f.view.IsPictureValid());
    EXPECT_EQ(shown, PaintedAtOnce(kBelowCoarseScene, TurnRight));
    f.view.OnLButtonUp(0, CPoint(40, 10));
}

} // namespace

// The rebuild's thread on its own, with wireframes that show what it draws.
namespace {

using Rebuild = ::BackgroundRebuild;

constexpr CSize kSize(97, 71);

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
    explicit CountedWireframe(int polylines, int failFrom = INT_MAX,
                              std::chrono::microseconds pause = {})
        : m_polylines(polylines), m_failFrom(failFrom), m_pause(pause) {}

    int GetPolylineCount() const override { return m_polylines; }
    int GetPointCount(int i) const override {
        CheckPolylineIndex(i);
        return 2;
    }
    Vector3 GetPoint(int i, int j) const override {
        CheckPointIndex(i, j);
        ++m_points;
        if (m_pause.count() > 0) {
            std::this_thread::sleep_for(m_pause);
        }
        if (i >= m_failFrom) {
            throw new CInvalidArgException(L"no such point");
        }
        const double y = -0.5 + static_cast<double>(i % 100) / 100;
        return Vector3(j == 0 ? -0.5 : 0.5, y, 0);
    }
    int Points() const { return m_points; }

private:
    int m_polylines;
    int m_failFrom;
    std::chrono::microseconds m_pause;
    mutable std::atomic<int> m_points{0};
};

// The rebuilds that told they were done, as the view counts its messages.
class DoneCount {
public:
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

ScenePicture PictureOf(const Wireframe& w, const Camera& camera = SmallCamera()) {
    ScenePicture::Style style;
    style.threadCount = 1;
    return ScenePicture({&w}, kSize, camera, style);
}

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
    EXPECT_TRUE(rebuild.Request(PictureOf(w), 7));
    ASSERT_TRUE(done.WaitFor(1));
    dc.CreateCompatibleDC(nullptr);
    const Rebuild::Handover handover = rebuild.Take(picture, dc, nullptr, 7);
    EXPECT_EQ(handover.kind, Rebuild::Handover::Kind::finished);
    EXPECT_EQ(handover.state, 7U);
    ASSERT_TRUE(handover.swapped);
    ASSERT_EQ(picture.GetSize(), kSize);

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
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.Points() > 0; }, 60000));
    EXPECT_FALSE(rebuild.Request(PictureOf(second), 2));
    EXPECT_FALSE(rebuild.Request(PictureOf(third), 3));
    EXPECT_TRUE(rebuild.IsBusy());
    ASSERT_TRUE(done.WaitFor(1));
    dc.CreateCompatibleDC(nullptr);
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
    rebuild.WaitWhileBusy(std::chrono::milliseconds(50));
    EXPECT_EQ(second.Points(), 0);
    dc.CreateCompatibleDC(nullptr);
    // A picture of another scale than the one asked for stays.
    const PixelScale other(2);
    EXPECT_EQ(rebuild.Take(picture, dc, &other, 2).kind, Rebuild::Handover::Kind::none);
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
    EXPECT_LT(points, 1000);
    EXPECT_FALSE(rebuild.IsBusy());
    QTest::qWait(20);
    EXPECT_EQ(slow.Points(), points) << "nothing is drawn after Stop";
    EXPECT_EQ(done.Count(), 0) << "a cancelled rebuild is not told";
    EXPECT_EQ(rebuild.Take(picture, dc, nullptr, 1).kind, Rebuild::Handover::Kind::none);
}

TEST_F(BackgroundRebuildThread, AFailureIsHandedOverForTheNewestStateOnly) {
    const CountedWireframe failing(40, 25);
    Rebuild rebuild(renderer, done.Callback());
    rebuild.Request(PictureOf(failing), 4);
    ASSERT_TRUE(done.WaitFor(1));
    EXPECT_TRUE(rebuild.HasFailed());
    Rebuild::Handover handover = rebuild.Take(picture, dc, nullptr, 4);
    EXPECT_EQ(handover.kind, Rebuild::Handover::Kind::failed);
    const CString reason =
        ExpectThrown<CInvalidArgException>([&] { std::rethrow_exception(handover.error); });
    EXPECT_EQ(reason, CString(L"no such point"));
    EXPECT_FALSE(rebuild.HasFailed());

    // Of a state the owner has left behind, the failure is discarded (the
    // sanitizer run finds one that is not deleted).
    rebuild.Request(PictureOf(failing), 5);
    ASSERT_TRUE(done.WaitFor(2));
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
    rebuild.Request(PictureOf(failing), 2);
    ASSERT_TRUE(done.WaitFor(2));
}

} // namespace
