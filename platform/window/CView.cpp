/*
 * Gives views their neutral defaults: creation fails, mouse events are dropped, the wheel is
 * reported as unused and the initial update asks for a repaint. A derived view overrides what it
 * needs, and has to supply OnDraw.
 */
#include "platform/window/CView.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

CView::CView() = default;

CView::~CView() = default;

BOOL CView::Create(CWnd* pParentWnd) {
    (void)pParentWnd;
    return FALSE;
}

void CView::OnInitialUpdate() {
    Invalidate(TRUE);
}

void CView::OnLButtonDown(UINT flags, CPoint point) {
    (void)flags;
    (void)point;
}

void CView::OnLButtonUp(UINT flags, CPoint point) {
    (void)flags;
    (void)point;
}

void CView::OnMouseMove(UINT flags, CPoint point) {
    (void)flags;
    (void)point;
}

void CView::OnMButtonDown(UINT flags, CPoint point) {
    (void)flags;
    (void)point;
}

void CView::OnMButtonUp(UINT flags, CPoint point) {
    (void)flags;
    (void)point;
}

BOOL CView::OnMouseWheel(UINT flags, short zDelta, CPoint point) {
    (void)flags;
    (void)zDelta;
    (void)point;
    return FALSE;
}
