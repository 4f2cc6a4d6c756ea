/*
 * Works on Qt's stack of override cursors: CWaitCursor pushes one and pops it, while Suspended
 * empties the stack and later refills it.
 */
#include "platform/window/CWaitCursor.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {

// Override cursors belong to a GUI application; a core one has none.
bool HaveGuiApplication() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

CWaitCursor::CWaitCursor() {
    if (HaveGuiApplication()) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_set = true;
    }
}

CWaitCursor::~CWaitCursor() {
    if (m_set && HaveGuiApplication()) {
        QGuiApplication::restoreOverrideCursor();
    }
}

CWaitCursor::Suspended::Suspended() {
    if (!HaveGuiApplication()) {
        return;
    }
    while (const QCursor* cursor = QGuiApplication::overrideCursor()) {
        // Copied before the restore, which removes the cursor that the pointer refers to.
        m_lifted.push_back(*cursor);
        QGuiApplication::restoreOverrideCursor();
    }
}

CWaitCursor::Suspended::~Suspended() {
    if (!HaveGuiApplication()) {
        return;
    }
    // Outermost first: A below B was saved as B, A and goes back as A, B.
    for (auto it = m_lifted.rbegin(); it != m_lifted.rend(); ++it) {
        QGuiApplication::setOverrideCursor(*it);
    }
}
