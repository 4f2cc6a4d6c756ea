#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CPoint.h"

#include <QAbstractScrollArea>

class CScrollView;
class CView;

// The Qt side of a CScrollView: it turns the viewport's paint, mouse, wheel and
// resize events and the area's key presses into the view's calls, and tells
// the view of a new device pixel ratio before it paints. Keys the view
// is given do not scroll by themselves, as Qt's scroll areas otherwise do: the
// view decides what every key does. The view detaches itself before it
// deletes the widget, so the widget never calls a view that is gone.
class ScrollViewWidget : public QAbstractScrollArea {
public:
    explicit ScrollViewWidget(CScrollView* view);

    void Detach() { m_view = nullptr; }

    // The viewport's size without scroll bars.
    QSize MaximumViewportSize() const { return maximumViewportSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Runs a handler, keeping framework exceptions out of Qt's event loop.
    template <typename F>
    void Guard(const char* what, F&& handler);
    // Hands a mouse event's flags and point to one of the view's mouse handlers.
    void ForwardMouse(const char* what, const QMouseEvent& event,
                      void (CView::*handler)(UINT, CPoint));

    CScrollView* m_view;
    // The device pixel ratio the view was last painted at.
    qreal m_ratio;
};
