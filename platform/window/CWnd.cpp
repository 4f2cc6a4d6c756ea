/*
 * Ties the life of a Qt widget to a window object and brings posted messages to that object's
 * thread. AttachWidget and DestroyWidget change the two widget pointers together; Invalidate and
 * GetClientRect test the client pointer on every call, since Qt may have cleared it. A posted
 * message waits in the mailbox's event queue until the loop passes it to the virtual WindowProc.
 */
#include "platform/window/CWnd.h"

#include "platform/core/CException.h"
#include "platform/draw/CDC.h"

#include <QMetaObject>
#include <QObject>
#include <QWidget>

#include <algorithm>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

CWnd::CWnd() : m_mailbox(std::make_unique<QObject>()) {}

CWnd::~CWnd() {
    // Derived parts are already gone here, so virtual calls made while the widget dies reach this
    // class's versions.
    DestroyWidget();
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Deleting the mailbox drops what is queued for it.
    const bool posted = QMetaObject::invokeMethod(
        m_mailbox.get(),
        [this, message, wParam, lParam] {
            try {
                WindowProc(message, wParam, lParam);
            } catch (CException* e) {
                // The reason is read before Delete frees the exception.
                qWarning("message %u failed: %s", message, e->GetReason().ToUtf8().c_str());
                e->Delete();
            }
        },
        Qt::QueuedConnection);
    return posted ? TRUE : FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    (void)message;
    (void)wParam;
    (void)lParam;
    return 0;
}

void CWnd::AttachWidget(QWidget* widget, QWidget* client) {
    // The old widget goes first, so widget must not be the one already held.
    DestroyWidget();
    m_widget = widget;
    m_client = client != nullptr ? client : widget;
}

void CWnd::DestroyWidget() {
    // Clearing both pointers before the delete lets code that runs during it see a window without
    // a widget.
    QWidget* widget = m_widget;
    m_widget = nullptr;
    m_client = nullptr;
    delete widget;
}

void CWnd::Invalidate(BOOL erase) {
    (void)erase;
    if (m_client != nullptr) {
        m_client->update();
    }
}

void CWnd::GetClientRect(CRect* rect) const {
    if (rect == nullptr) {
        return;
    }
    *rect = m_client != nullptr ? CRect(0, 0, m_client->width(), m_client->height()) : CRect();
}

CDC* CWnd::GetDC() {
    auto dc = std::make_unique<CDC>();
    dc->Begin(CDC::Kind::Window, nullptr);
    m_windowDCs.push_back(std::move(dc));
    return m_windowDCs.back().get();
}

int CWnd::ReleaseDC(CDC* dc) {
    const auto it = std::find_if(m_windowDCs.begin(), m_windowDCs.end(),
                                 [dc](const std::unique_ptr<CDC>& p) { return p.get() == dc; });
    // A null or foreign pointer matches no entry and frees nothing.
    if (it == m_windowDCs.end()) {
        return 0;
    }
    m_windowDCs.erase(it);
    return 1;
}

void CWnd::SetCapture() {
    m_capture = true;
}

BOOL CWnd::ReleaseCapture() {
    const BOOL held = HasCapture();
    m_capture = false;
    return held;
}

void CWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    (void)nChar;
    (void)nRepCnt;
    (void)nFlags;
}
