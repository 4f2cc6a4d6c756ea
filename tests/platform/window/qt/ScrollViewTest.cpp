// The scrolling view on Qt: scroll sizes, the paint that moves the origin by
// the scroll position, repaint requests and the window it may outlive.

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

// ---------------------------------------------------------------- scroll sizes

TEST(CScrollView, ShowsScrollBarsOnlyWhereTheWindowIsSmallerThanTheContent) {
    TestView view;
    view.SetScrollSizes(MM_TEXT, CSize(400, 300));
    EXPECT_EQ(view.GetTotalSize(), CSize(400, 300));
    // The window is too narrow for 400 pixels but higher than 300, so only the horizontal bar is
    // needed.
    Show(view, 200, 500);
    QScrollBar* h = view.area()->horizontalScrollBar();
    QScrollBar* v = view.area()->verticalScrollBar();
    CRect client;
    view.GetClientRect(&client);
    EXPECT_TRUE(h->isVisible());
    EXPECT_FALSE(v->isVisible());
    // The last position is the one where the right edge of the content meets the edge of the
    // window. A client area 200 wide would give a maximum of 200, a page of 200 and a line of 20.
    EXPECT_EQ(h->maximum(), 400 - client.Width());
    EXPECT_EQ(v->maximum(), 0);
    // The default page is what the window shows, a line a tenth of it.
    EXPECT_EQ(h->pageStep(), client.Width());
    EXPECT_EQ(h->singleStep(), client.Width() / 10);

    view.GetWidget()->resize(600, 200);
    // The bars change when Qt lays out the resized window, which may need the event loop; the
    // client area is read again after that because a bar takes space from it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->isVisible() && !h->isVisible(); }));
    view.GetClientRect(&client);
    EXPECT_EQ(v->maximum(), 300 - client.Height());

    // Sizes given explicitly replace the defaults taken from the window, also on a view that is
    // already shown.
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
    // Each axis is limited on its own: x stops at the right end and y at 0.
    view.ScrollToPosition(CPoint(100000, -5));
    CRect client;
    view.GetClientRect(&client);
    EXPECT_EQ(view.GetScrollPosition(), CPoint(400 - client.Width(), 0));
    // Negative sizes count as zero, and the position returns to the origin because nothing is left
    // to scroll.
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
    // The furthest position on each axis, taken from the real client area because the thickness of
    // the bars depends on the style.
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
        // Makes sure that the starting point was reached and not limited, as the expected end
        // would mean nothing otherwise.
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
    // The content exceeds the window by 10 and 5 pixels, just enough to scroll to (7, 5) even if
    // the bars took no space.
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
    // The grabbed picture may have another pixel format, so it is converted to that of the painted
    // one before the comparison.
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
    // The sizes are in window pixels: 80 by 60 at a scale of 1.5 is the picture of 120 by 90.
    view.SetScrollSizes(MM_TEXT, CSize(80, 60));
    view.SetContentScale(1.5);
    view.SetContentScale(0);
    EXPECT_EQ(view.GetContentScale(), 1.5) << "a scale of 0 is refused";
    Show(view, 50, 40);
    EXPECT_EQ(view.GetDevicePixelRatio(), view.viewport()->devicePixelRatioF());
    view.ScrollToPosition(CPoint(7, 5));
    ASSERT_EQ(view.GetScrollPosition(), CPoint(7, 5));
    // The window of 50 by 40 at the scale of 1.5.
    QImage painted(75, 60, QImage::Format_RGB32);
    view.PaintInto(painted);
    // 7 times 1.5 is 10.5 and becomes 11; 5 times 1.5 is 7.5 and becomes 8.
    ExpectScrolledPicture(painted, CPoint(11, 8), CSize(120, 90), Background(view));
    // A view made without a widget has no screen to ask and reports a ratio of 1.
    TestView none(false);
    EXPECT_EQ(none.GetDevicePixelRatio(), 1.0);
}

TEST(CScrollView, ShowsTheBackgroundBeyondTheContent) {
    TestView view;
    view.MakePicture(20, 10);
    view.SetScrollSizes(MM_TEXT, CSize(20, 10));
    Show(view, 120, 90);
    const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The window is larger than the content both ways, so the background has to fill the space to
    // the right and below.
    ExpectScrolledPicture(shown, CPoint(0, 0), CSize(20, 10), Background(view));
}

TEST(CScrollView, PaintsIntoAPictureWithoutEverBeingShown) {
    TestView view;
    view.MakePicture(40, 30);
    view.SetScrollSizes(MM_TEXT, CSize(40, 30));
    view.OnInitialUpdate();
    QImage exact(40, 30, QImage::Format_ARGB32);
    view.PaintInto(exact);
    // PaintInto changes the format of the picture it is given: one with an alpha channel comes
    // back as RGB32.
    EXPECT_EQ(exact.format(), QImage::Format_RGB32);
    ExpectScrolledPicture(exact, CPoint(0, 0), CSize(40, 30), Background(view));
    QImage larger(50, 35, QImage::Format_RGB32);
    view.PaintInto(larger);
    ExpectScrolledPicture(larger, CPoint(0, 0), CSize(40, 30), Background(view));
    // One draw for each PaintInto, and none from the window, which stays hidden and never gets a
    // native handle.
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
    // Without a scroll area there is no position to hold, so the three requests above leave it at
    // the origin and are not saved up for Create.
    EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 0));
    QImage painted(50, 35, QImage::Format_RGB32);
    view.PaintInto(painted);
    // There is no widget whose background could be used, so the area beyond the content is white.
    ExpectScrolledPicture(painted, CPoint(0, 0), CSize(40, 30), qRgb(255, 255, 255));

    ASSERT_TRUE(view.Create(nullptr));
    ASSERT_NE(view.GetWidget(), nullptr);
    QWidget* widget = view.GetWidget();
    // A second Create reports failure and leaves the first widget in place.
    EXPECT_FALSE(view.Create(nullptr));
    EXPECT_EQ(view.GetWidget(), widget);
    const QScrollBar* v = view.area()->verticalScrollBar();
    EXPECT_GT(v->maximum(), 0);
    // The page and line sizes were set before there was a bar; Create must have passed them on.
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
    // Here the paint runs inside Qt's event handling, which an exception must not pass through.
    // The view catches it, and the window shows its background.
    const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(0, 0), Background(view));

    QImage target(10, 10, QImage::Format_RGB32);
    // Called directly, the same failure reaches the caller, who could not tell otherwise that the
    // picture is incomplete.
    ExpectThrown<CResourceException>([&] { view.PaintInto(target); });
}

TEST(CWnd, InvalidateGivesExactlyOnePaint) {
    TestView view;
    view.MakePicture(10, 10);
    view.SetScrollSizes(MM_TEXT, CSize(10, 10));
    Show(view, 100, 80);
    // Lets the paints that come from showing the window finish, so that they are not counted
    // below.
    QTest::qWait(20);
    view.draws = 0;
    // Three requests before the event loop runs are merged into one paint, whatever their
    // argument.
    view.Invalidate(FALSE);
    view.Invalidate(TRUE);
    view.Invalidate(FALSE);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.draws > 0; }));
    // The wait above ends with the first paint; this one gives a surplus paint time to arrive.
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
    // Releasing without holding the capture is no crash, but it returns FALSE.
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
    // The context was given back already, so the view no longer knows it and returns 0.
    EXPECT_EQ(view.ReleaseDC(window), 0);
    view.GetDC(); // left for the window to free
}

// Qt may destroy the widget first, when the frame it was placed in goes.
TEST(CWnd, OutlivesItsWidget) {
    TestView view;
    view.MakePicture(4, 4);
    view.SetScrollSizes(MM_TEXT, CSize(4, 4));
    // Deleted behind the view's back, as a parent widget would do it. The view has to notice,
    // since the calls below would otherwise use a dangling pointer.
    delete view.GetWidget();
    EXPECT_EQ(view.GetWidget(), nullptr);
    EXPECT_EQ(view.GetClientWidget(), nullptr);
    view.Invalidate(FALSE);
    view.SetScrollSizes(MM_TEXT, CSize(8, 8));
    // Starts with values other than zero, so that the empty rectangle below must have been written
    // by GetClientRect.
    CRect client(1, 2, 3, 4);
    view.GetClientRect(&client);
    EXPECT_EQ(client, CRect());
    view.OnHScroll(SB_PAGERIGHT);
    view.OnVScroll(SB_LINEDOWN);
    QImage target(4, 4, QImage::Format_RGB32);
    view.PaintInto(target);
    // Painting into a picture needs no widget. The last pixel of the 4 by 4 picture shows that it
    // was drawn in full and without an offset.
    EXPECT_EQ(target.pixel(3, 3), Source(3, 3));
}

} // namespace
