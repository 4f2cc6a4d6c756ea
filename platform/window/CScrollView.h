#pragma once

#include "platform/core/CPoint.h"
#include "platform/core/CSize.h"
#include "platform/draw/Rgb32.h"
#include "platform/window/CView.h"

class CDC;
class QImage;
class QPainter;
class QRect;
class ScrollViewWidget;

// Scroll-bar codes of OnHScroll and OnVScroll: a click on one of a bar's
// arrows (a line) or in its trough (a page).
inline constexpr UINT SB_LINEUP = 0;
inline constexpr UINT SB_LINELEFT = 0;
inline constexpr UINT SB_LINEDOWN = 1;
inline constexpr UINT SB_LINERIGHT = 1;
inline constexpr UINT SB_PAGEUP = 2;
inline constexpr UINT SB_PAGELEFT = 2;
inline constexpr UINT SB_PAGEDOWN = 3;
inline constexpr UINT SB_PAGERIGHT = 3;

// A view on a Qt scroll area whose content has a fixed total size in pixels
// (MM_TEXT). Scroll bars appear along an axis where the client area is
// smaller than the total. Every paint gives OnDraw a context whose origin is
// moved by the scroll position, so drawing at (0, 0) puts the content's
// top-left corner at the top-left of the scrolled area; the rest of the client
// area shows the window background.
//
// The widget, a Qt scroll area, is made by Create and owned by the view. The
// view works without one, as it does without ever being shown: the scroll
// position stays at (0, 0), scrolling does nothing, and PaintInto runs one
// paint into a picture on a white background.
//
// High-density screens: the total size and the scroll position are in the
// window's logical pixels, as Qt's widgets have them; what OnDraw draws is in
// pixels of the content scale (SetContentScale), 1 unless the view says
// otherwise. A paint gives OnDraw a context of those pixels, its origin moved
// by the scroll position at that scale (rounded half up), and hands them to
// Qt with that device pixel ratio: on a screen of that ratio each pixel drawn
// is one pixel of the screen, on another Qt scales them. The view is told
// when its window's ratio changes (a move to another screen), before the
// paint that follows.
class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)

public:
    // The default page and line sizes: a page is the visible part of the
    // content along that axis, a line a tenth of a page.
    static const CSize sizeDefault;

    ~CScrollView() override;

    // Makes the scroll area, with the scroll sizes set so far (see CView).
    BOOL Create(CWnd* pParentWnd) override;

    // mapMode must be MM_TEXT (anything else raises CInvalidArgException);
    // negative sizes count as 0. The scroll position is kept as far as the new
    // size allows.
    void SetScrollSizes(int mapMode, CSize total, const CSize& page = sizeDefault,
                        const CSize& line = sizeDefault);
    CSize GetTotalSize() const { return m_total; }

    // A document newly attached, created or opened starts at the content's
    // top-left corner, not where the last one was scrolled to.
    void OnInitialUpdate() override;

    // The content pixel shown at the client area's top-left corner.
    CPoint GetScrollPosition() const;
    // Scrolls so that point is at the top-left, as far as the scroll bars allow.
    void ScrollToPosition(CPoint point);

    // Scroll as the horizontal and the vertical bar do when nSBCode (SB_LINELEFT,
    // SB_PAGEDOWN, ...) is clicked on them: by a line or a page of
    // SetScrollSizes, as far as the content goes. Other codes scroll nothing.
    // The window's own bars scroll without them; they serve the keyboard.
    virtual void OnHScroll(UINT nSBCode);
    virtual void OnVScroll(UINT nSBCode);

    // The device pixel ratio of the screen the view's window is on; 1 without
    // a window.
    double GetDevicePixelRatio() const;
    // The window's device pixel ratio is no longer the one of the last paint
    // (or, before the first, of the screen it was made on); called before the
    // paint. The base does nothing.
    virtual void OnDevicePixelRatioChanged() {}
    // The window's client area took a new size (after the bars were set for
    // it). The base does nothing.
    virtual void OnSize() {}
    // Content pixels a logical pixel, greater than 0; 1 for a new view.
    void SetContentScale(double scale);
    double GetContentScale() const { return m_contentScale; }

    // One paint of the whole client area into target, as a paint of the window
    // would show it at the current scroll position: target's pixel (0, 0) is
    // the client area's top-left corner, whatever target's size, and its
    // pixels are those of the content scale. target is
    // filled with the window background first and converted to
    // Format_RGB32 if it has another format. Unlike a paint of the window, an
    // exception out of OnDraw reaches the caller.
    void PaintInto(QImage& target);

protected:
    CScrollView();

private:
    friend class ScrollViewWidget;

    ScrollViewWidget* Area() const;
    // Paints the client area whose top-left pixel is at clientOrigin into target.
    void PaintClient(QImage& target, CPoint clientOrigin);
    // Paints the pixels frame of the client area (in pixels of the content
    // scale) with painter, whose unit is a logical pixel. What OnDraw only
    // copies from bitmaps goes to the painter straight from them.
    void PaintClient(QPainter& painter, const QRect& frame);
    // OnDraw on dc, its origin moved by the scroll position and clientOrigin.
    void DrawClient(CDC& dc, CPoint clientOrigin);
    Rgb32 ClientBackground() const;
    void UpdateBars();

    CSize m_total;
    CSize m_page;
    CSize m_line;
    double m_contentScale = 1;
};
