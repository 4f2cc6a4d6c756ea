#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CPoint.h"
#include "platform/window/CWnd.h"

class CDC;
class CDocument;

// A window that shows a document. The framework attaches the document; a view
// may have none (GetDocument gives null).
//
// The mouse handlers receive what the window's Qt events say, in client
// pixels: flags hold MK_LBUTTON, MK_RBUTTON and MK_MBUTTON for the buttons
// down after the event (so a press of the left button has MK_LBUTTON and its
// release has not) and MK_SHIFT, MK_CONTROL for the keys. The second press of
// a double click is a press like the first. The wheel delta is in eighths of a
// degree, WHEEL_DELTA a notch, positive away from the user, finer wheels
// sending less; purely horizontal wheel events are not passed on. Exceptions
// of the framework's kinds that leave a handler or OnDraw during Qt's event
// handling are caught there, written to the log and deleted.
class CView : public CWnd {
    DECLARE_DYNAMIC(CView)

public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // Attaches document (or none); the view does not own it.
    void SetDocument(CDocument* document) { m_pDocument = document; }

    // Makes the view's window, a child of pParentWnd's when it has one, as the
    // frame does before it shows the view. Until then a view has no widget and
    // still works: it draws into its pictures and takes its handlers' calls,
    // which is all the command line needs, without a GUI application. FALSE
    // when the view has a widget already, or there is no QApplication to make
    // one in. The base makes none and gives FALSE.
    virtual BOOL Create(CWnd* pParentWnd);

    // Paints the view into dc, a context whose origin the framework has placed.
    virtual void OnDraw(CDC* dc) = 0;
    // After a document was attached, created or opened: asks for a repaint.
    virtual void OnInitialUpdate();
    // The framework is about to empty or refill the view's document (File >
    // New, File > Open) and calls OnDocumentChanging first; a view that reads
    // the document on other threads stops them there. OnDocumentChanged
    // follows whether or not the change succeeded, before the initial update
    // of one that did. The base does nothing.
    virtual void OnDocumentChanging() {}
    virtual void OnDocumentChanged() {}
    // In place of the initial update after the framework read the document
    // again from its file (a reload on change); a view that can keep what the
    // user made of it (a camera, a scroll position) across a reload does so
    // here. The base runs OnInitialUpdate.
    virtual void OnDocumentReloaded() { OnInitialUpdate(); }

    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnMouseMove(UINT flags, CPoint point);
    // The middle button, alike.
    virtual void OnMButtonDown(UINT flags, CPoint point);
    virtual void OnMButtonUp(UINT flags, CPoint point);
    // TRUE when the view used the wheel; otherwise the event goes on to the
    // window's parent. The base uses nothing.
    virtual BOOL OnMouseWheel(UINT flags, short zDelta, CPoint point);

protected:
    CView();

    CDocument* m_pDocument = nullptr;
};
