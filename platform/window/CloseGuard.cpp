/*
 * Stops a close event when the callback refuses it; without a callback, closes pass on.
 */
#include "platform/window/CloseGuard.h"

#include <QEvent>

bool CloseGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && m_mayClose && !m_mayClose()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
