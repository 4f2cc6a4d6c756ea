// The view's input on Qt: mouse buttons, moves and drags, the wheel and keys
// as they arrive from Qt, and the document it starts without.

#include "platform/core/CInvalidArgException.h"
#include "platform/core/CResourceException.h"
#include "platform/draw/CBitmap.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/CDC.h"
#include "platform/draw/CPaintDC.h"
#include "platform/draw/GdiConstants.h"
#include "platform/window/CScrollView.h"
#include "platform/window/VirtualKeys.h"
#include "tests/support/PlatformTestSupport.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "tests/platform/window/qt/ScrollingTestView.h"
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- mouse

TEST(CView, ReceivesButtonsMovesAndKeysFromQtEvents) {
    TestView view;
    Show(view, 200, 150);
    QWidget* client = view.viewport();
    QTest::mousePress(client, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    QTest::mouseMove(client, QPoint(30, 45));
    QTest::mouseMove(client, QPoint(-25, 400)); // beyond the window while the button is down
    QTest::mouseRelease(client, Qt::LeftButton, Qt::ControlModifier, QPoint(31, 41));
    QMouseEvent hover(QEvent::MouseMove, QPointF(5, 6), client->mapToGlobal(QPointF(5, 6)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(client, &hover);
    QTest::mousePress(client, Qt::RightButton, Qt::NoModifier, QPoint(8, 9));
    QTest::mouseRelease(client, Qt::RightButton, Qt::NoModifier, QPoint(8, 9));
    QTest::mousePress(client, Qt::MiddleButton, Qt::NoModifier, QPoint(40, 50));
    QTest::mouseMove(client, QPoint(44, 52));
    QTest::mouseRelease(client, Qt::MiddleButton, Qt::NoModifier, QPoint(44, 52));

    const std::vector<TestView::Call> expected = {
        {"down", MK_LBUTTON | MK_SHIFT, {10, 20}, 0},
        {"move", MK_LBUTTON, {30, 45}, 0},
        {"move", MK_LBUTTON, {-25, 400}, 0},
        {"up", MK_CONTROL, {31, 41}, 0},
        {"move", 0, {5, 6}, 0},
        {"mdown", MK_MBUTTON, {40, 50}, 0},
        {"move", MK_MBUTTON, {44, 52}, 0},
        {"mup", 0, {44, 52}, 0},
    };
    EXPECT_EQ(view.calls, expected);
}

TEST(CView, TheSecondPressOfADoubleClickIsAPress) {
    TestView view;
    Show(view, 200, 150);
    QWidget* client = view.viewport();
    QTest::mouseDClick(client, Qt::LeftButton, Qt::NoModifier, QPoint(12, 13));
    QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, QPoint(12, 13));
    const std::vector<TestView::Call> expected = {
        {"down", MK_LBUTTON, {12, 13}, 0},
        {"up", 0, {12, 13}, 0},
    };
    EXPECT_EQ(view.calls, expected);
}

// Through the window, as the window system delivers them: once the button is
// down, moves beyond the window's edges and the release still come to the view.
TEST(CView, ADragKeepsArrivingBeyondTheWindow) {
    TestView view;
    Show(view, 200, 150);
    QWidget* client = view.viewport();
    QWindow* window = view.GetWidget()->windowHandle();
    ASSERT_NE(window, nullptr);
    const auto at = [&](QPoint p) { return client->mapTo(client->window(), p); };
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(QPoint(20, 30)));
    QTest::mouseMove(window, at(QPoint(-40, 500)));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(QPoint(-45, 510)));

    // The window system moves the pointer to each place before pressing or
    // releasing there.
    const std::vector<TestView::Call> expected = {
        {"move", 0, {20, 30}, 0},
        {"down", MK_LBUTTON, {20, 30}, 0},
        {"move", MK_LBUTTON, {-40, 500}, 0},
        {"move", MK_LBUTTON, {-45, 510}, 0},
        {"up", 0, {-45, 510}, 0},
    };
    EXPECT_EQ(view.calls, expected);
}

TEST(CView, ReceivesTheWheelIn120thsOfANotch) {
    TestView view;
    Show(view, 200, 150);
    QWidget* client = view.viewport();
    const struct {
        QPoint angle;
        int calls;
        short delta;
    } cases[] = {
        {{0, 120}, 1, 120},        // one notch away from the user
        {{0, -120}, 1, -120},      // one notch towards the user
        {{0, 60}, 1, 60},          // half a notch from a fine wheel
        {{0, 360}, 1, 360},        // three notches at once
        {{0, 100000}, 1, 32767},   // beyond 16 bits
        {{0, -100000}, 1, -32768}, //
        {{120, 0}, 0, 0},          // sideways only
        {{0, 0}, 0, 0},            // nothing turned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle.x() << ", " << c.angle.y());
        view.calls.clear();
        const QPointF at(15, 25);
        QWheelEvent wheel(at, client->mapToGlobal(at), QPoint(), c.angle, Qt::LeftButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(client, &wheel);
        ASSERT_EQ(static_cast<int>(view.calls.size()), c.calls);
        if (c.calls == 1) {
            EXPECT_EQ(view.calls[0],
                      (TestView::Call{"wheel", MK_LBUTTON | MK_CONTROL, {15, 25}, c.delta}));
        }
    }
}

TEST(CView, AWheelTheViewDoesNotUseGoesOnAndScrollsNothing) {
    TestView view;
    view.SetScrollSizes(MM_TEXT, CSize(400, 300));
    Show(view, 100, 100);
    view.wheelResult = FALSE;
    QWidget* client = view.viewport();
    const QPointF at(15, 25);
    QWheelEvent wheel(at, client->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(client, &wheel);
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(view.calls.size(), 1u);
    EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 0));
}

// Keys reach the view as virtual-key codes (VirtualKeys.h), with the
// modifiers in the flags; a key without a code goes on to the parent. Keys the
// view is given scroll nothing by themselves, even where the content is larger
// than the window.
TEST(CView, ReceivesKeysFromQtEventsAsVirtualKeyCodes) {
    TestView view;
    view.SetScrollSizes(MM_TEXT, CSize(400, 300));
    Show(view, 100, 100);
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers control = Qt::ControlModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        UINT code; // 0: the key has none
        UINT flags;
    } cases[] = {
        {Qt::Key_Left, none, VK_LEFT, 0},
        {Qt::Key_Right, shift, VK_RIGHT, MK_SHIFT},
        {Qt::Key_Up, control, VK_UP, MK_CONTROL},
        {Qt::Key_Down, shift | control, VK_DOWN, MK_SHIFT | MK_CONTROL},
        {Qt::Key_Left, keypad, VK_LEFT, 0}, // the keypad's, Num Lock off
        {Qt::Key_PageUp, none, VK_PRIOR, 0},
        {Qt::Key_PageDown, none, VK_NEXT, 0},
        {Qt::Key_Home, none, VK_HOME, 0},
        {Qt::Key_Plus, shift, VK_OEM_PLUS, MK_SHIFT}, // Shift and = on many layouts
        {Qt::Key_Plus, none, VK_OEM_PLUS, 0},
        {Qt::Key_Equal, none, VK_OEM_PLUS, 0},
        {Qt::Key_Minus, none, VK_OEM_MINUS, 0},
        {Qt::Key_Plus, keypad, VK_ADD, 0},
        {Qt::Key_Minus, keypad, VK_SUBTRACT, 0},
        {Qt::Key_A, control, 'A', MK_CONTROL},
        {Qt::Key_Z, none, 'Z', 0},
        {Qt::Key_0, none, '0', 0},
        {Qt::Key_9, none, '9', 0},
        {Qt::Key_F1, none, VK_F1, 0},
        {Qt::Key_F12, shift, VK_F12, MK_SHIFT},
        {Qt::Key_7, keypad, VK_NUMPAD7, 0},
        {Qt::Key_1, keypad | control, VK_NUMPAD1, MK_CONTROL},
        {Qt::Key_Underscore, shift, 0, 0},
        {Qt::Key_Escape, none, 0, 0},
        {Qt::Key_End, none, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " modifiers " << c.modifiers);
        view.calls.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(view.GetWidget(), &press);
        EXPECT_EQ(press.isAccepted(), c.code != 0);
        if (c.code == 0) {
            EXPECT_TRUE(view.calls.empty());
            continue;
        }
        const std::vector<TestView::Call> expected = {{"key", c.flags, {}, 0, c.code, 1}};
        EXPECT_EQ(view.calls, expected);
    }
    EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 0));

    // As QtTest and the window system deliver them: also to the client area.
    view.calls.clear();
    QTest::keyClick(view.viewport(), Qt::Key_Down);
    QTest::keyClick(view.GetWidget(), Qt::Key_PageDown);
    const std::vector<TestView::Call> expected = {{"key", 0, {}, 0, VK_DOWN, 1},
                                                  {"key", 0, {}, 0, VK_NEXT, 1}};
    EXPECT_EQ(view.calls, expected);
    EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 0));
}

TEST(CView, HasNoDocumentUntilOneIsAttached) {
    TestView view;
    EXPECT_EQ(view.GetDocument(), nullptr);
    EXPECT_TRUE(view.IsKindOf(RUNTIME_CLASS(CScrollView)));
    EXPECT_TRUE(view.IsKindOf(RUNTIME_CLASS(CWnd)));
}

} // namespace
