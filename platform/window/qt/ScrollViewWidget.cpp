/*
 * Translates Qt events into calls on the attached view, with buttons, modifiers and keys recast as
 * MK_ flags and VK_ codes. Mouse events pass through ForwardMouse, and nearly every call into the
 * view runs inside Guard, which drops it once the view is detached and logs a framework exception
 * instead of letting it reach Qt. Painting first reports a changed pixel ratio, then converts the
 * exposed area to content pixels and has the view draw it. Whether an event counts as accepted
 * decides if Qt offers it to the parent widget, so the wheel and key handlers set that explicitly.
 */
#include "platform/window/qt/ScrollViewWidget.h"

#include "platform/core/AfxTypes.h"
#include "platform/core/CException.h"
#include "platform/window/CScrollView.h"
#include "platform/window/VirtualKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

UINT KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    UINT flags = 0;
    if (buttons & Qt::LeftButton) {
        flags |= MK_LBUTTON;
    }
    if (buttons & Qt::RightButton) {
        flags |= MK_RBUTTON;
    }
    if (buttons & Qt::MiddleButton) {
        flags |= MK_MBUTTON;
    }
    if (modifiers & Qt::ShiftModifier) {
        flags |= MK_SHIFT;
    }
    if (modifiers & Qt::ControlModifier) {
        flags |= MK_CONTROL;
    }
    return flags;
}

UINT KeyFlags(const QSinglePointEvent& event) {
    return KeyFlags(event.buttons(), event.modifiers());
}

// Rounds to the nearest whole pixel. The point stays in Qt's device-independent pixels; unlike the
// area in paintEvent, it is not multiplied by the content scale.
CPoint ClientPoint(const QPointF& position) {
    const QPoint p = position.toPoint();
    return {p.x(), p.y()};
}

// The virtual-key code of a key press, or 0 for a key without one.
UINT VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = (event.modifiers() & Qt::KeypadModifier) != 0;
    // Qt's letter and digit keys are their ASCII codes; the keypad's digits
    // are VK_NUMPAD0 to VK_NUMPAD9.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) ||
        (!keypad && key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return static_cast<UINT>(key);
    }
    // Keypad 7 gives VK_NUMPAD0 + 7. Keypad keys that Qt reports as Home or an arrow pass this
    // test by and get their codes from the switch.
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9) {
        return VK_NUMPAD0 + static_cast<UINT>(key - Qt::Key_0);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    }
    switch (key) {
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Plus:
        return keypad ? VK_ADD : VK_OEM_PLUS;
    // "=" and "+" share a key on common layouts, so both give the same code whether or not Shift
    // is held.
    case Qt::Key_Equal:
        return VK_OEM_PLUS;
    case Qt::Key_Minus:
        return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    default:
        return 0;
    }
}

} // namespace

ScrollViewWidget::ScrollViewWidget(CScrollView* view) : m_view(view), m_ratio(devicePixelRatioF()) {
    // Qt no longer clears the viewport before a paint, so the view has to cover the whole area it
    // is asked for.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is down, and OnMouseMove would miss
    // plain hovering.
    viewport()->setMouseTracking(true);
}

// Only a CException thrown by pointer is caught; anything else passes through. The handler's work
// is then left where it stopped, and the caller carries on as after a success, so a result must
// have a sensible value before the call.
template <typename F>
void ScrollViewWidget::Guard(const char* what, F&& handler) {
    if (m_view == nullptr) {
        return;
    }
    try {
        handler();
    } catch (CException* e) {
        qWarning("%s failed: %s", what, e->GetReason().ToUtf8().c_str());
        e->Delete();
    }
}

void ScrollViewWidget::paintEvent(QPaintEvent* event) {
    if (m_view == nullptr) {
        return;
    }
    // Qt paints a window anew when it moves to a screen of another ratio.
    if (const qreal ratio = viewport()->devicePixelRatioF(); ratio != m_ratio) {
        // Stored before the call, so that a handler that throws is not run again at each paint.
        // The call comes before the content scale is read below.
        m_ratio = ratio;
        Guard("a new device pixel ratio", [&] { m_view->OnDevicePixelRatioChanged(); });
    }
    const QRect area = event->rect();
    if (area.isEmpty()) {
        return;
    }
    // The content pixels that cover the area, whole ones.
    const double scale = m_view->GetContentScale();
    const int left = static_cast<int>(std::floor(area.left() * scale));
    const int top = static_cast<int>(std::floor(area.top() * scale));
    // QRect's right() and bottom() are the last pixels inside, hence the + 1. At a scale of 1.5,
    // pixels 3 to 6 run from floor(4.5) = 4 to ceil(10.5) = 11, so 7 content pixels are painted
    // and no edge is left out.
    const int right = static_cast<int>(std::ceil((area.right() + 1) * scale));
    const int bottom = static_cast<int>(std::ceil((area.bottom() + 1) * scale));
    // The view's picture goes to Qt's backing store in one copy, straight
    // from its bitmap, with no frame of the window's size in between.
    QPainter painter(viewport());
    Guard("painting the view",
          [&] { m_view->PaintClient(painter, QRect(left, top, right - left, bottom - top)); });
}

void ScrollViewWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (m_view != nullptr) {
        // The bars are brought up to date before the view hears of its new size.
        m_view->UpdateBars();
        Guard("a new size", [&] { m_view->OnSize(); });
    }
}

void ScrollViewWidget::ForwardMouse(const char* what, const QMouseEvent& event,
                                    void (CView::*handler)(UINT, CPoint)) {
    // Qt's buttons() includes the button just pressed but not the one just released, so MK_LBUTTON
    // is set in OnLButtonDown and, for that button, clear in OnLButtonUp.
    Guard(what, [&] { (m_view->*handler)(KeyFlags(event), ClientPoint(event.position())); });
}

void ScrollViewWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        ForwardMouse("a button press", *event, &CView::OnMButtonDown);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    ForwardMouse("a button press", *event, &CView::OnLButtonDown);
}

void ScrollViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends a double click in place of the second press. Passed on as a press, it gives the
    // view a button-down for each button-up.
    mousePressEvent(event);
}

void ScrollViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        ForwardMouse("a button release", *event, &CView::OnMButtonUp);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    ForwardMouse("a button release", *event, &CView::OnLButtonUp);
}

void ScrollViewWidget::mouseMoveEvent(QMouseEvent* event) {
    ForwardMouse("a mouse move", *event, &CView::OnMouseMove);
}

// Qt's angle delta is in the views' own unit, so it is passed on unscaled.
static_assert(QWheelEvent::DefaultDeltasPerStep == WHEEL_DELTA);

void ScrollViewWidget::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0 || m_view == nullptr) {
        event->ignore();
        return;
    }
    // A bare cast could turn the direction round: 40000 would wrap to -25536, where the clamp
    // gives 32767.
    const auto zDelta = static_cast<short>(std::clamp<int>(delta, std::numeric_limits<short>::min(),
                                                           std::numeric_limits<short>::max()));
    // Stays FALSE if the handler throws, so the event is then left unaccepted.
    BOOL used = FALSE;
    Guard("the mouse wheel", [&] {
        used = m_view->OnMouseWheel(KeyFlags(*event), zDelta, ClientPoint(event->position()));
    });
    event->setAccepted(used != FALSE);
}

void ScrollViewWidget::keyPressEvent(QKeyEvent* event) {
    const UINT key = VirtualKeyOf(*event);
    if (key == 0 || m_view == nullptr) {
        event->ignore();
        return;
    }
    Guard("a key press",
          [&] { m_view->OnKeyDown(key, 1, KeyFlags(Qt::NoButton, event->modifiers())); });
    // Accepted even if the view did nothing with the key or threw; only keys without a code go on
    // to the parent.
    event->accept();
}
