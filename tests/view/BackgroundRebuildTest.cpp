// Rebuilds in the background, as the desktop window has them: a paint never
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
        // Paints that do not wait for the frame: a quiet core may draw even
        // this scene within one, and the rebuild must still be under way
        // after them.
        f.view.SetFrameWaitMilliseconds(0);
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

// The states after 0 ... last turns whose picture this is; -1 for none.
int TurnsOf(const QImage& picture, int last) {
    for (int k = 0; k <= last; ++k) {
        if (picture == PaintedAtOnce(kSlowScene, Turns(k))) {
            return k;
        }
    }
    return -1;
}

// Until the view has taken a picture, painted at once then: with qWaitFor's
// pause between its looks the next rebuild could be done, and the paint
// would take that one instead.
QImage PaintOnceDrawn(ViewFixture& f) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!f.view.IsPictureDrawn() && std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents();
        if (!f.view.IsPictureDrawn()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return f.Paint();
}

TEST_F(BackgroundRebuild, ARebuildInProgressIsShownAndTheNextIsOfTheNewestState) {
    f.Paint();
    ASSERT_TRUE(f.view.IsRebuilding());
    // A request that the thread has not begun is replaced by the next.
    // No events meanwhile: the picture is not to be taken before the turns.
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!f.view.HasRebuildBegun() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_TRUE(f.view.HasRebuildBegun());
    // Newer states while the first is drawn, each asked for by a paint but
    // the last, whose paint has not come yet when the first is taken. On an
    // optimised build the first may be done among them, and a paint takes it.
    bool takenDuringTurns = false;
    for (int i = 1; i <= 4; ++i) {
        Turns(1)(f.view);
        takenDuringTurns |= f.Paint().pixel(0, 0) != kUnpainted;
        EXPECT_TRUE(f.view.IsRebuilding());
    }
    Turns(1)(f.view);
    const QImage first = PaintOnceDrawn(f);
    EXPECT_FALSE(f.view.IsPictureValid());
    if (takenDuringTurns) {
        EXPECT_NE(TurnsOf(first, 4), -1) << "the picture shown is of a state a paint asked for";
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                f.Paint();
                return f.view.IsPictureValid();
            },
            60000));
        EXPECT_EQ(f.Paint(), PaintedAtOnce(kSlowScene, Turns(5)));
        return;
    }
    EXPECT_EQ(first, PaintedAtOnce(kSlowScene, NoSteps)) << "the unturned picture is finished";
    // The next picture is the last state's: none in between is drawn.
    QImage shown;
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

// Near the most points a scene may have: the exact lines take several frames
// on one core even where the slow scene's fit in one.
const std::string kVeryLargeScene = Records("240 180", "0.01 0.5", "1 1 1 1 1 250 250 15",
                                            "0.5 2 1 1 1 250 250 15", "2 0.3 1 1 1 250 250 15");

TEST(BackgroundRebuildOfAVeryLargeScene, ShowsACoarserPictureDuringADragUntilItEnds) {
    ViewFixture f;
    f.Load(kVeryLargeScene);
    f.view.SetBackgroundRebuild(true);
    f.view.SetRenderThreadCount(1);
    // A frame far shorter than the exact lines take, however fast they get.
    f.view.SetFrameWaitMilliseconds(1);
    f.Start();
    const auto WaitUntilValid = [&] {
        return QTest::qWaitFor([&] { return f.view.IsPictureValid(); }, 60000);
    };
    f.Paint();
    ASSERT_TRUE(WaitUntilValid());
    const QImage exact = PaintedAtOnce(kVeryLargeScene, TurnRight);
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
    EXPECT_FALSE(Busy());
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
