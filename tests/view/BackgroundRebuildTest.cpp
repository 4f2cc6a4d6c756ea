// Rebuilds in the background, as the desktop window has them: a paint never
// waits for more than about a frame, shows the last finished picture under
// the busy cursor meanwhile, and the finished picture is the one a rebuild
// within the paint gives. A newer camera state supersedes a rebuild, and the
// view lets go of its document before it changes.

#include "tests/scene/SceneTestSupport.h"
#include "tests/view/ViewTestSupport.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace {

constexpr QRgb kUnpainted = qRgb(255, 0, 255); // what ViewFixture::Paint starts from

// Some two million segments: far more than a frame's work on one thread.
const std::string kSlowScene = Records("240 180", "0.01 0.5", "1 1 1 1 1 250 250 8",
                                       "0.5 2 1 1 1 250 250 8", "2 0.3 1 1 1 250 250 8");

// The picture that a rebuild within the paint gives for the same camera.
QImage PaintedAtOnce(const std::string& scene, void (*steps)(COskeltView&)) {
    ViewFixture f;
    f.Load(scene);
    f.Start();
    steps(f.view);
    f.Paint();
    return f.view.GetPicture().GetImage().copy();
}

void NoSteps(COskeltView&) {}

void TurnRight(COskeltView& view) {
    Drag(view, CPoint(0, 0), CPoint(40, 10));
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

TEST_F(BackgroundRebuild, ANewerCameraStateSupersedesTheRebuildInProgress) {
    f.Paint();
    ASSERT_TRUE(f.view.IsRebuilding());
    TurnRight(f.view);
    EXPECT_FALSE(f.view.IsRebuilding()) << "the rebuild of the old state is given up";
    f.Paint();
    EXPECT_TRUE(f.view.IsRebuilding());
    ASSERT_TRUE(WaitUntilValid());
    EXPECT_EQ(f.Paint(), PaintedAtOnce(kSlowScene, TurnRight));
}

TEST_F(BackgroundRebuild, TheLastFinishedPictureIsShownWhileTheNextIsDrawn) {
    f.Paint();
    ASSERT_TRUE(WaitUntilValid());
    const QImage unturned = f.Paint();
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
