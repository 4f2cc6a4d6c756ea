#include "platform/window/WindowFit.h"

#include "platform/window/CScrollView.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>

void WindowFit::Fit(QMainWindow* window, const CScrollView* view) {
    QWidget* area = view != nullptr ? view->GetWidget() : nullptr;
    if (window == nullptr || area == nullptr) {
        return;
    }
    const CSize total = view->GetTotalSize();
    if (total.cx <= 0 || total.cy <= 0) {
        return;
    }
    // Measured on the laid-out window: whatever the bars and the menu take,
    // and the area's frame.
    if (QLayout* layout = window->layout()) {
        layout->activate();
    }
    const auto* frame = qobject_cast<const QFrame*>(area);
    const int border = frame != nullptr ? 2 * frame->frameWidth() : 0;
    const QSize client = area->size() - QSize(border, border);
    QSize wanted = window->size() - client + QSize(total.cx, total.cy);
    if (const QScreen* screen =
            window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen()) {
        wanted = wanted.boundedTo(screen->availableGeometry().size());
    }
    // At a fractional device pixel ratio Qt asks the window manager for size
    // increments of round(ratio) device pixels, counted from the base size,
    // and the manager keeps the window to them: from a base of 0 the size
    // wanted becomes a device pixel less, the viewport a pixel too small and
    // the scroll bars come. From the size wanted itself it stays as it is.
    window->setBaseSize(wanted);
    window->resize(wanted);
    // As the window took it: a minimum size may have made it larger.
    m_fittedSize = window->size();
}

bool WindowFit::IsSizedByUser(const QMainWindow* window) const {
    if (window == nullptr) {
        return m_sizedByUser;
    }
    return m_sizedByUser || window->isMaximized() || window->isFullScreen() ||
           (m_fittedSize.isValid() && window->size() != m_fittedSize);
}
