#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CCmdTarget.h"
#include "platform/core/CRect.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class CDC;
class QObject;

// The first message number for a program's own messages (PostMessage).
inline constexpr UINT WM_APP = 0x8000;

// A window: a Qt widget that the object owns, and its client area (the same
// widget, or the part of it that shows the content, such as a scroll area's
// viewport). Client coordinates are pixels of the client area, y downwards.
// When Qt destroys the widget first (its parent went away), the object stays
// usable: without a widget it paints and receives nothing.
class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    ~CWnd() override;

    // The widget to place in a frame; null before it is made or after Qt destroyed it.
    QWidget* GetWidget() const { return m_widget; }
    // The widget of the client area, where paints and mouse events happen.
    QWidget* GetClientWidget() const { return m_client; }

    // Asks for a repaint of the whole client area. Paints cover every pixel of
    // it, so nothing is ever erased first, whatever erase says. Several requests
    // before the next paint give one paint; a window that is not shown gets none.
    void Invalidate(BOOL erase = TRUE);
    // (0, 0, width, height) of the client area; empty without a widget.
    void GetClientRect(CRect* rect) const;

    // A window context: it has no pixels of its own, and serves as the context
    // that memory contexts and bitmaps are made compatible with. Give it back
    // with ReleaseDC; the window frees any left when it goes.
    CDC* GetDC();
    // 1 when dc came from this window's GetDC (it is then gone), 0 otherwise.
    int ReleaseDC(CDC* dc);

    // Mouse capture: the window holds it from SetCapture until ReleaseCapture.
    // While a button is held down Qt sends every move and the release to the
    // window where the button went down, also beyond its edges, which is what
    // a drag needs; the capture itself grabs nothing (a grab left behind by a
    // failed handler would take the mouse from the whole desktop).
    void SetCapture();
    // TRUE when the window held the capture.
    BOOL ReleaseCapture();
    BOOL HasCapture() const { return m_capture ? TRUE : FALSE; }

    // Queues a message for the window; any thread may post. The thread that
    // made the window hands it to WindowProc once its event loop runs again,
    // in the order of posting. A message still queued when the window is
    // destroyed is dropped; a thread that posts must keep the window alive
    // until it has posted.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // A key pressed while the window has the keyboard focus, for windows whose
    // widget passes keys on (the views). nChar is a virtual-key code
    // (VirtualKeys.h); Qt sends every auto-repeat as a press of its own, so
    // nRepCnt is 1. nFlags holds MK_SHIFT and MK_CONTROL for the modifier keys
    // held, as the mouse handlers' flags do. Keys without a code go on to the
    // parent widget instead. The base does nothing.
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

protected:
    // A posted message. The base does nothing and gives 0. Exceptions of the
    // framework's kinds that leave it are caught, written to the log and
    // deleted.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Takes ownership of widget, whose client area is client (widget itself or
    // a child of it).
    void AttachWidget(QWidget* widget, QWidget* client);
    // Deletes the widget, if Qt has not already.
    void DestroyWidget();

private:
    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_client;
    std::vector<std::unique_ptr<CDC>> m_windowDCs;
    bool m_capture = false;
    // Receives the posted messages on the window's thread.
    std::unique_ptr<QObject> m_mailbox;
};
