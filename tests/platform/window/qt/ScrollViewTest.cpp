// The scrolling view on Qt: scroll sizes, the paint that moves the origin by
// the scroll position, repaint requests, and mouse, wheel and key events as
// they arrive from Qt.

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

#include <string>
#include <vector>

namespace {

// A picture whose every pixel tells where it came from.
QRgb Source(int x, int y) {
    return qRgb(x, y, 100);
}

class TestView : public CScrollView {
public:
    // With its window, as a frame makes it, unless window is false.
    explicit TestView(bool window = true) {
        if (window) {
            EXPECT_TRUE(Create(nullptr));
        }
    }

    struct Call {
        std::string what;
        UINT flags;
        CPoint point;
        short delta;
        UINT key = 0; // keys: the virtual-key code and the repeat count
        UINT repeat = 0;
        bool operator==(const Call&) const = default;
    };

    // Gives the view a picture of width × height pixels that OnDraw copies.
    void MakePicture(int width, int height) {
        m_pictureDC.CreateCompatibleDC(nullptr);
        ASSERT_TRUE(m_picture.CreateCompatibleBitmap(&m_pictureDC, width, height));
        m_pictureDC.SelectObject(&m_picture);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                CBrush brush(RGB(x, y, 100));
                m_pictureDC.FillRect(CRect(x, y, x + 1, y + 1), &brush);
            }
        }
    }

    void OnDraw(CDC* dc) override {
        ++draws;
        if (failDraw) {
            throw new CResourceException(L"no pen today");
        }
        const CSize size = m_picture.GetSize();
        dc->BitBlt(0, 0, size.cx, size.cy, &m_pictureDC, 0, 0, SRCCOPY);
    }
    void OnInitialUpdate() override {
        ++initialUpdates;
        CScrollView::OnInitialUpdate();
    }
    void OnLButtonDown(UINT flags, CPoint point) override {
        calls.push_back({"down", flags, point, 0});
    }
    void OnLButtonUp(UINT flags, CPoint point) override {
        calls.push_back({"up", flags, point, 0});
    }
    void OnMouseMove(UINT flags, CPoint point) override {
        calls.push_back({"move", flags, point, 0});
    }
    void OnMButtonDown(UINT flags, CPoint point) override {
        calls.push_back({"mdown", flags, point, 0});
    }
    void OnMButtonUp(UINT flags, CPoint point) override {
        calls.push_back({"mup", flags, point, 0});
    }
    BOOL OnMouseWheel(UINT flags, short zDelta, CPoint point) override {
        calls.push_back({"wheel", flags, point, zDelta});
        return wheelResult;
    }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override {
        calls.push_back({"key", nFlags, {}, 0, nChar, nRepCnt});
    }

    QAbstractScrollArea* area() const { return static_cast<QAbstractScrollArea*>(GetWidget()); }
    QWidget* viewport() const { return GetClientWidget(); }

    std::vector<Call> calls;
    int draws = 0;
    int initialUpdates = 0;
    bool failDraw = false;
    BOOL wheelResult = TRUE;

private:
    CDC m_pictureDC;
    CBitmap m_picture;
};

std::ostream& operator<<(std::ostream& os, const TestView::Call& c) {
    return os << c.what << " flags " << c.flags << " at (" << c.point.x << ", " << c.point.y
              << ") delta " << c.delta << " key " << c.key << " x" << c.repeat;
}

// Shows the view's window at the given size and waits until Qt has painted it.
void Show(TestView& view, int width, int height) {
    view.GetWidget()->resize(width, height);
    view.GetWidget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.GetWidget()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.draws > 0; }));
}

// Checks that image shows the picture scrolled to scroll, background beyond it.
void ExpectScrolledPicture(const QImage& image, CPoint scroll, CSize picture, QRgb background) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int px = x + scroll.x;
            const int py = y + scroll.y;
            const bool inside = px < picture.cx && py < picture.cy;
            ASSERT_EQ(image.pixel(x, y), inside ? Source(px, py) : background)
                << "client pixel " << x << ", " << y;
        }
    }
}

QRgb Background(const TestView& view) {
    const QWidget* client = view.viewport();
    return client->palette().color(client->backgroundRole()).rgb();
}

// ---------------------------------------------------------------- scroll sizes

TEST(CScrollView, ShowsScrollBarsOnlyWhereTheWindowIsSmallerThanTheContent) {
    TestView view;
    view.SetScrollSizes(MM_TEXT, CSize(400, 300));
    EXPECT_EQ(view.GetTotalSize(), CSize(400, 300));
    Show(view, 200, 500);
    QScrollBar* h = view.area()->horizontalScrollBar();
    QScrollBar* v = view.area()->verticalScrollBar();
    CRect client;
    view.GetClientRect(&client);
    EXPECT_TRUE(h->isVisible());
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(h->maximum(), 400 - client.Width());
    EXPECT_EQ(v->maximum(), 0);
    // The default page is what the window shows, a line a tenth of it.
    EXPECT_EQ(h->pageStep(), client.Width());
    EXPECT_EQ(h->singleStep(), client.Width() / 10);

    view.GetWidget()->resize(600, 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->isVisible() && !h->isVisible(); }));
    view.GetClientRect(&client);
    EXPECT_EQ(v->maximum(), 300 - client.Height());

    view.SetScrollSizes(MM_TEXT, CSize(400, 300), CSize(50, 40), CSize(5, 4));
    EXPECT_EQ(v->pageStep(), 40);
    EXPECT_EQ(v->singleStep(), 4);
}

TEST(CScrollView, KeepsTheScrollPositionWithinTheContent) {
    TestView view;
    view.SetScrollSizes(MM_TEXT, CSize(400, 300));
    Show(view, 200, 150);
    view.ScrollToPosition(CPoint(50, 20));
    EXPECT_EQ(view.GetScrollPosition(), CPoint(50, 20));
    view.ScrollToPosition(CPoint(100000, -5));
    CRect client;
    view.GetClientRect(&client);
    EXPECT_EQ(view.GetScrollPosition(), CPoint(400 - client.Width(), 0));
    view.SetScrollSizes(MM_TEXT, CSize(-10, -10));
    EXPECT_EQ(view.GetTotalSize(), CSize(0, 0));
    EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 0));
}

// What a click on an arrow or in the trough of a bar does, from the view's code.
TEST(CScrollView, ScrollsByALineOrAPageAsTheBarsDo) {
    TestView view;
    view.SetScrollSizes(MM_TEXT, CSize(400, 300), CSize(50, 40), CSize(5, 4));
    Show(view, 200, 150);
    CRect client;
    view.GetClientRect(&client);
    const CPoint end(400 - client.Width(), 300 - client.Height());
    const struct {
        bool vertical;
        UINT code;
        CPoint from;
        CPoint to;
    } cases[] = {
        {false, SB_LINERIGHT, {0, 0}, {5, 0}},
        {false, SB_PAGERIGHT, {5, 0}, {55, 0}},
        {false, SB_LINELEFT, {55, 0}, {50, 0}},
        {false, SB_PAGELEFT, {50, 0}, {0, 0}},
        {false, SB_LINELEFT, {0, 0}, {0, 0}}, // at the left edge already
        {false, SB_PAGERIGHT, {end.x - 10, 0}, {end.x, 0}},
        {true, SB_LINEDOWN, {0, 0}, {0, 4}},
        {true, SB_PAGEDOWN, {0, 4}, {0, 44}},
        {true, SB_LINEUP, {0, 44}, {0, 40}},
        {true, SB_PAGEUP, {0, 40}, {0, 0}},
        {true, SB_PAGEDOWN, {0, end.y - 1}, {0, end.y}},
        {true, 8, {0, 20}, {0, 20}}, // a code that is no line or page
        {false, 8, {20, 0}, {20, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.vertical ? "vertical " : "horizontal ") << c.code
                                        << " from " << c.from.x << ", " << c.from.y);
        view.ScrollToPosition(c.from);
        ASSERT_EQ(view.GetScrollPosition(), c.from);
        c.vertical ? view.OnVScroll(c.code) : view.OnHScroll(c.code);
        EXPECT_EQ(view.GetScrollPosition(), c.to);
    }
}

TEST(CScrollView, RefusesMappingModesOtherThanText) {
    TestView view;
    ExpectThrown<CInvalidArgException>([&] { view.SetScrollSizes(MM_TEXT + 1, CSize(10, 10)); });
}

// ---------------------------------------------------------------- painting

TEST(CScrollView, PaintsWithTheOriginMovedByTheScrollPosition) {
    TestView view;
    view.MakePicture(60, 45);
    view.SetScrollSizes(MM_TEXT, CSize(60, 45));
    Show(view, 50, 40);
    view.ScrollToPosition(CPoint(7, 5));
    ASSERT_EQ(view.GetScrollPosition(), CPoint(7, 5));
    CRect client;
    view.GetClientRect(&client);

    QImage painted(client.Width(), client.Height(), QImage::Format_RGB32);
    view.PaintInto(painted);
    ExpectScrolledPicture(painted, CPoint(7, 5), CSize(60, 45), Background(view));

    // The window's own paint shows the same.
    const QImage shown = view.viewport()->grab().toImage();
    ASSERT_EQ(shown.size(), painted.size());
    ExpectScrolledPicture(shown.convertToFormat(QImage::Format_RGB32), CPoint(7, 5), CSize(60, 45),
                          Background(view));
}

// Content drawn at a scale of its own, as for a screen of high density: the
// scroll position stays in the window's pixels and moves the content by its
// scaled value, halves rounded up.
TEST(CScrollView, PaintsTheContentAtItsScaleMovedByTheScaledScrollPosition) {
    TestView view;
    EXPECT_EQ(view.GetContentScale(), 1.0);
    view.MakePicture(120, 90);
    view.SetScrollSizes(MM_TEXT, CSize(80, 60));
    view.SetContentScale(1.5);
    view.SetContentScale(0);
    EXPECT_EQ(view.GetContentScale(), 1.5) << "a scale of 0 is refused";
    Show(view, 50, 40);
    EXPECT_EQ(view.GetDevicePixelRatio(), view.viewport()->devicePixelRatioF());
    view.ScrollToPosition(CPoint(7, 5));
    ASSERT_EQ(view.GetScrollPosition(), CPoint(7, 5));
    QImage painted(75, 60, QImage::Format_RGB32);
    view.PaintInto(painted);
    ExpectScrolledPicture(painted, CPoint(11, 8), CSize(120, 90), Background(view));
    TestView none(false);
    EXPECT_EQ(none.GetDevicePixelRatio(), 1.0);
}

TEST(CScrollView, ShowsTheBackgroundBeyondTheContent) {
    TestView view;
    view.MakePicture(20, 10);
    view.SetScrollSizes(MM_TEXT, CSize(20, 10));
    Show(view, 120, 90);
    const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ExpectScrolledPicture(shown, CPoint(0, 0), CSize(20, 10), Background(view));
}

TEST(CScrollView, PaintsIntoAPictureWithoutEverBeingShown) {
    TestView view;
    view.MakePicture(40, 30);
    view.SetScrollSizes(MM_TEXT, CSize(40, 30));
    view.OnInitialUpdate();
    QImage exact(40, 30, QImage::Format_ARGB32);
    view.PaintInto(exact);
    EXPECT_EQ(exact.format(), QImage::Format_RGB32);
    ExpectScrolledPicture(exact, CPoint(0, 0), CSize(40, 30), Background(view));
    QImage larger(50, 35, QImage::Format_RGB32);
    view.PaintInto(larger);
    ExpectScrolledPicture(larger, CPoint(0, 0), CSize(40, 30), Background(view));
    EXPECT_EQ(view.draws, 2);
    EXPECT_EQ(view.initialUpdates, 1);
    EXPECT_FALSE(view.GetWidget()->isVisible());
    EXPECT_EQ(view.GetWidget()->windowHandle(), nullptr);
}

// Until Create the view has no widget, as on the command line, and works: it
// paints, and scrolling is no error but moves nothing. Create then makes the
// scroll area with the sizes set so far, once.
TEST(CScrollView, WorksWithoutAWindowUntilCreateMakesOne) {
    TestView view(false);
    EXPECT_EQ(view.GetWidget(), nullptr);
    view.MakePicture(40, 30);
    // Larger than any window Qt makes before it is shown.
    view.SetScrollSizes(MM_TEXT, CSize(40000, 30000), CSize(50, 40), CSize(5, 4));
    view.OnInitialUpdate();
    view.ScrollToPosition(CPoint(7, 5));
    view.OnHScroll(SB_PAGERIGHT);
    view.OnVScroll(SB_LINEDOWN);
    EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 0));
    QImage painted(50, 35, QImage::Format_RGB32);
    view.PaintInto(painted);
    ExpectScrolledPicture(painted, CPoint(0, 0), CSize(40, 30), qRgb(255, 255, 255));

    ASSERT_TRUE(view.Create(nullptr));
    ASSERT_NE(view.GetWidget(), nullptr);
    QWidget* widget = view.GetWidget();
    EXPECT_FALSE(view.Create(nullptr));
    EXPECT_EQ(view.GetWidget(), widget);
    const QScrollBar* v = view.area()->verticalScrollBar();
    EXPECT_GT(v->maximum(), 0);
    EXPECT_EQ(v->pageStep(), 40);
    EXPECT_EQ(v->singleStep(), 4);
    view.ScrollToPosition(CPoint(7, 5));
    EXPECT_EQ(view.GetScrollPosition(), CPoint(7, 5));
}

TEST(CScrollView, AFailedPaintIsContainedInTheWindowAndReportedToADirectCaller) {
    TestView view;
    view.MakePicture(10, 10);
    view.SetScrollSizes(MM_TEXT, CSize(10, 10));
    view.failDraw = true;
    Show(view, 60, 50);
    const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(0, 0), Background(view));

    QImage target(10, 10, QImage::Format_RGB32);
    ExpectThrown<CResourceException>([&] { view.PaintInto(target); });
}

TEST(CWnd, InvalidateGivesExactlyOnePaint) {
    TestView view;
    view.MakePicture(10, 10);
    view.SetScrollSizes(MM_TEXT, CSize(10, 10));
    Show(view, 100, 80);
    QTest::qWait(20);
    view.draws = 0;
    view.Invalidate(FALSE);
    view.Invalidate(TRUE);
    view.Invalidate(FALSE);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.draws > 0; }));
    QTest::qWait(50);
    EXPECT_EQ(view.draws, 1);
}

TEST(CWnd, AHiddenWindowIsNotPainted) {
    TestView view;
    view.Invalidate(FALSE);
    QTest::qWait(20);
    EXPECT_EQ(view.draws, 0);
}

TEST(CWnd, KeepsTheCaptureStateAndHandsOutWindowContexts) {
    TestView view;
    EXPECT_FALSE(view.HasCapture());
    view.SetCapture();
    EXPECT_TRUE(view.HasCapture());
    EXPECT_TRUE(view.ReleaseCapture());
    EXPECT_FALSE(view.HasCapture());
    EXPECT_FALSE(view.ReleaseCapture());

    CDC* window = view.GetDC();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsValid());
    CDC memory;
    EXPECT_TRUE(memory.CreateCompatibleDC(window));
    CBitmap bitmap;
    EXPECT_TRUE(bitmap.CreateCompatibleBitmap(window, 4, 4));
    EXPECT_EQ(window->SelectObject(&bitmap), nullptr); // no bitmaps in a window context
    EXPECT_TRUE(window->LineTo(3, 3));                 // and no pixels to draw on
    EXPECT_EQ(view.ReleaseDC(window), 1);
    EXPECT_EQ(view.ReleaseDC(window), 0);
    view.GetDC(); // left for the window to free
}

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

// Qt may destroy the widget first, when the frame it was placed in goes.
TEST(CWnd, OutlivesItsWidget) {
    TestView view;
    view.MakePicture(4, 4);
    view.SetScrollSizes(MM_TEXT, CSize(4, 4));
    delete view.GetWidget();
    EXPECT_EQ(view.GetWidget(), nullptr);
    EXPECT_EQ(view.GetClientWidget(), nullptr);
    view.Invalidate(FALSE);
    view.SetScrollSizes(MM_TEXT, CSize(8, 8));
    CRect client(1, 2, 3, 4);
    view.GetClientRect(&client);
    EXPECT_EQ(client, CRect());
    view.OnHScroll(SB_PAGERIGHT);
    view.OnVScroll(SB_LINEDOWN);
    QImage target(4, 4, QImage::Format_RGB32);
    view.PaintInto(target);
    EXPECT_EQ(target.pixel(3, 3), Source(3, 3));
}

} // namespace
