// The keyboard's camera on the view: what the keys do besides the steps they
// stand for (those are compared with the command line's pictures in the
// application's tests): a drag in progress, scrolling, repeats, keys the view
// does not use, and no document.

#include "math/IdentityMatrix.h"
#include "platform/window/VirtualKeys.h"
#include "tests/view/ViewTestSupport.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ReadExample() {
    return ReadFile(OSKELT_EXAMPLES_DIR "/three-spheres.txt");
}

// The example scene (a picture of 640 x 480, r 0.01, d 0.5) in a view shown
// on the offscreen screen; keys are sent to it as Qt delivers them.
class KeyTest : public testing::Test {
protected:
    KeyTest() {
        EXPECT_TRUE(f.view.Create(nullptr));
        f.Load(ReadExample());
        f.Start();
    }

    void Show(int width, int height) {
        f.view.GetWidget()->resize(width, height);
        f.view.GetWidget()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.view.GetWidget()));
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(f.view.GetWidget(), key, modifiers);
    }

    // What the client area shows now.
    QImage Shown() {
        CRect client;
        f.view.GetClientRect(&client);
        QImage shown(client.Width(), client.Height(), QImage::Format_RGB32);
        f.view.PaintInto(shown);
        return shown;
    }

    ViewFixture f;
};

// The arrows do not end a drag or move the point it is measured from; the
// wheel's keys and Home work on as the wheel and the menu do during a drag.
TEST_F(KeyTest, KeysDuringADragLeaveTheDragAlone) {
    ViewFixture mouse;
    mouse.Load(ReadExample());
    mouse.Start();

    f.view.OnLButtonDown(MK_LBUTTON, CPoint(100, 100));
    f.view.OnMouseMove(MK_LBUTTON, CPoint(103, 104));
    Key(Qt::Key_Right);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Plus);
    EXPECT_TRUE(f.view.IsDragging());
    EXPECT_TRUE(f.view.HasCapture());
    f.view.OnMouseMove(MK_LBUTTON, CPoint(110, 100));
    f.view.OnLButtonUp(0, CPoint(110, 100));

    mouse.view.OnLButtonDown(MK_LBUTTON, CPoint(100, 100));
    mouse.view.OnMouseMove(MK_LBUTTON, CPoint(103, 104));
    mouse.view.OnMouseWheel(0, 120, CPoint(103, 104));
    mouse.view.OnMouseMove(MK_LBUTTON, CPoint(110, 100));
    mouse.view.OnLButtonUp(0, CPoint(110, 100));
    EXPECT_EQ(f.view.GetRotation(), mouse.view.GetRotation());
    EXPECT_EQ(f.view.GetDistance(), mouse.view.GetDistance());
    EXPECT_EQ(f.Paint(), mouse.Paint());

    // Home resets the camera and the drag goes on from where the mouse is.
    f.view.OnLButtonDown(MK_LBUTTON, CPoint(100, 100));
    f.view.OnMouseMove(MK_LBUTTON, CPoint(120, 90));
    Key(Qt::Key_Home);
    EXPECT_EQ(f.view.GetRotation(), Matrix4(IdentityMatrix<4>()));
    f.view.OnMouseMove(MK_LBUTTON, CPoint(120, 95));
    f.view.OnLButtonUp(0, CPoint(120, 95));
    mouse.view.OnInitialize();
    mouse.view.OnLButtonDown(MK_LBUTTON, CPoint(120, 90));
    mouse.view.OnMouseMove(MK_LBUTTON, CPoint(120, 95));
    mouse.view.OnLButtonUp(0, CPoint(120, 95));
    EXPECT_EQ(f.view.GetRotation(), mouse.view.GetRotation());

    // Once the drag is over, the arrows turn again.
    Key(Qt::Key_Right);
    EXPECT_NE(f.view.GetRotation(), mouse.view.GetRotation());
    EXPECT_FALSE(f.view.IsDragging());
    EXPECT_FALSE(f.view.HasCapture());
}

// Page Up and Page Down scroll by what the window shows, the arrows with Ctrl
// by a tenth of it; the picture itself stays as it was.
TEST_F(KeyTest, PageKeysAndCtrlArrowsScrollAPictureLargerThanTheWindow) {
    Show(300, 200);
    CRect client;
    f.view.GetClientRect(&client);
    ASSERT_LT(client.Width(), 640);
    ASSERT_LT(client.Height(), 480);
    const int page = client.Height();
    const int lineX = client.Width() / 10;
    const int lineY = client.Height() / 10;
    const CPoint end(640 - client.Width(), 480 - client.Height());
    f.Paint();
    ASSERT_TRUE(f.view.IsPictureValid());
    const QImage picture = pixel::Of(f.view.GetPicture().GetImage());

    const Qt::KeyboardModifiers control = Qt::ControlModifier;
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        CPoint from;
        CPoint to;
    } cases[] = {
        {Qt::Key_PageDown, Qt::NoModifier, {0, 0}, {0, page}},
        {Qt::Key_PageUp, Qt::NoModifier, {0, page}, {0, 0}},
        {Qt::Key_PageDown, Qt::NoModifier, {0, end.y - 1}, {0, end.y}},
        {Qt::Key_Down, control, {0, 0}, {0, lineY}},
        {Qt::Key_Up, control, {0, lineY}, {0, 0}},
        {Qt::Key_Right, control, {0, 0}, {lineX, 0}},
        {Qt::Key_Left, control, {lineX, 0}, {0, 0}},
        {Qt::Key_Right, control | Qt::ShiftModifier, {end.x - 1, 5}, {end.x, 5}},
        {Qt::Key_Left, control, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " modifiers " << c.modifiers
                                        << " from " << c.from.x << ", " << c.from.y);
        f.view.ScrollToPosition(c.from);
        Key(c.key, c.modifiers);
        ASSERT_EQ(f.view.GetScrollPosition(), c.to);
        EXPECT_EQ(Shown(), picture.copy(c.to.x, c.to.y, client.Width(), client.Height()));
    }
    EXPECT_EQ(f.view.GetRotation(), Matrix4(IdentityMatrix<4>()));
    EXPECT_TRUE(f.view.IsPictureValid()) << "scrolling rebuilds nothing";
}

TEST_F(KeyTest, ScrollKeysDoNothingWhenThePictureFits) {
    Show(800, 600);
    const QImage before = Shown();
    for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Down, Qt::Key_Right}) {
        Key(key,
            key == Qt::Key_Down || key == Qt::Key_Right ? Qt::ControlModifier : Qt::NoModifier);
    }
    EXPECT_EQ(f.view.GetScrollPosition(), CPoint(0, 0));
    EXPECT_EQ(Shown(), before);
}

// A press that stands for several repeats takes that many steps.
TEST_F(KeyTest, ARepeatCountTakesAStepForEachRepeat) {
    ViewFixture once;
    once.Load(ReadExample());
    once.Start();
    f.view.OnKeyDown(VK_RIGHT, 3, 0);
    f.view.OnKeyDown(VK_OEM_MINUS, 2, 0);
    for (int i = 0; i < 3; ++i) {
        once.view.OnKeyDown(VK_RIGHT, 1, 0);
    }
    once.view.OnKeyDown(VK_OEM_MINUS, 1, 0);
    once.view.OnKeyDown(VK_OEM_MINUS, 1, 0);
    EXPECT_EQ(f.view.GetRotation(), once.view.GetRotation());
    EXPECT_EQ(f.view.GetDistance(), once.view.GetDistance());
    EXPECT_NE(f.view.GetRotation(), Matrix4(IdentityMatrix<4>()));
}

TEST_F(KeyTest, KeysTheViewHasNoUseForChangeNothing) {
    f.Paint();
    const Matrix4 rotation = f.view.GetRotation();
    const double distance = f.view.GetDistance();
    for (Qt::Key key : {Qt::Key_A, Qt::Key_0, Qt::Key_F6, Qt::Key_End, Qt::Key_Escape}) {
        Key(key);
    }
    Key(Qt::Key_Underscore, Qt::ShiftModifier);
    EXPECT_TRUE(f.view.IsPictureValid());
    EXPECT_EQ(f.view.GetRotation(), rotation);
    EXPECT_EQ(f.view.GetDistance(), distance);
}

TEST(KeysWithoutDocument, ChangeNothing) {
    RecordingHost host;
    COskeltView view;
    const double distance = view.GetDistance();
    for (UINT key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_OEM_PLUS, VK_OEM_MINUS, VK_ADD,
                     VK_SUBTRACT, VK_HOME, VK_PRIOR, VK_NEXT}) {
        for (UINT flags : {0u, MK_SHIFT, MK_CONTROL}) {
            view.OnKeyDown(key, 1, flags);
        }
    }
    EXPECT_EQ(view.GetRotation(), Matrix4());
    EXPECT_EQ(view.GetDistance(), distance);
    EXPECT_FALSE(view.IsDragging());
    EXPECT_FALSE(view.HasCapture());
    EXPECT_TRUE(host.messages.empty());
}

} // namespace
