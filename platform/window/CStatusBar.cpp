#include "platform/window/CStatusBar.h"

#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/LockKeyState.h"
#include "platform/window/qt/ElidedLabel.h"
#include "platform/window/qt/QtString.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMetaObject>
#include <QStatusBar>

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

// Asks the bar to read the lock keys again when one of them was pressed or
// released in the application, or the application became active or inactive
// (a key may have changed in another program meanwhile).
class LockKeyWatcher : public QObject {
public:
    LockKeyWatcher(CStatusBar& bar, QObject* parent) : QObject(parent), m_bar(bar) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ApplicationStateChange) {
            ScheduleUpdate();
        } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock) {
                ScheduleUpdate();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A key event passes here once for each widget it travels up through, and
    // Qt makes the next key event at the address of the last one, so events
    // cannot be told apart by address: the passes of one event are merged into
    // one read, made once the event has been delivered.
    void ScheduleUpdate() {
        if (m_updatePending) {
            return;
        }
        m_updatePending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_updatePending = false;
                m_bar.UpdateIndicators();
            },
            Qt::QueuedConnection);
    }

    CStatusBar& m_bar;
    bool m_updatePending = false;
};

} // namespace

CStatusBar::CStatusBar() = default;

CStatusBar::~CStatusBar() {
    // The watcher calls this object; the widget that owns it may outlive it
    // by the time the base class takes to delete it.
    delete m_watcher;
}

BOOL CStatusBar::Create(CFrameWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    QMainWindow* window = pParentWnd != nullptr ? pParentWnd->GetMainWindow() : nullptr;
    if (window == nullptr) {
        return FALSE;
    }
    auto* bar = new QStatusBar(window);
    bar->setSizeGripEnabled(true);
    window->setStatusBar(bar);
    m_panes.clear();
    AttachBar(pParentWnd, bar, nID, dwStyle);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        delete m_watcher;
        m_watcher = new LockKeyWatcher(*this, bar);
        app->installEventFilter(m_watcher);
    }
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    auto* bar = qobject_cast<QStatusBar*>(GetWidget());
    if (bar == nullptr || (lpIDArray == nullptr && nIDCount > 0) || nIDCount < 0) {
        return FALSE;
    }
    std::vector<CString> texts;
    for (int i = 0; i < nIDCount; ++i) {
        const UINT id = lpIDArray[i];
        if (id == ID_SEPARATOR) {
            texts.push_back(AfxLoadString(AFX_IDS_IDLEMESSAGE));
            continue;
        }
        const CString text = AfxLoadString(id);
        if (text.IsEmpty()) {
            return FALSE;
        }
        texts.push_back(text);
    }

    for (const Pane& pane : m_panes) {
        bar->removeWidget(pane.label);
        delete pane.label;
    }
    m_panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        const UINT id = lpIDArray[i];
        // The message pane may hold a long path: it is cut to the bar's width.
        QLabel* label = id == ID_SEPARATOR ? new ElidedLabel(bar) : new QLabel(bar);
        label->setTextFormat(Qt::PlainText);
        if (id == ID_SEPARATOR) {
            label->setText(ToQString(texts[static_cast<std::size_t>(i)]));
            bar->addWidget(label, 1);
        } else {
            label->setAlignment(Qt::AlignCenter);
            const QFontMetrics metrics(label->font());
            label->setMinimumWidth(
                metrics.horizontalAdvance(ToQString(texts[static_cast<std::size_t>(i)])) +
                2 * metrics.averageCharWidth());
            label->setText(ToQString(texts[static_cast<std::size_t>(i)]));
            bar->addPermanentWidget(label);
        }
        m_panes.push_back({id, texts[static_cast<std::size_t>(i)], label});
    }
    UpdateIndicators();
    return TRUE;
}

UINT CStatusBar::GetItemID(int index) const {
    if (index < 0 || index >= GetCount()) {
        return ID_SEPARATOR;
    }
    return m_panes[static_cast<std::size_t>(index)].id;
}

CString CStatusBar::GetPaneText(int index) const {
    if (index < 0 || index >= GetCount()) {
        return {};
    }
    return CString(m_panes[static_cast<std::size_t>(index)].label->text().toStdWString());
}

BOOL CStatusBar::SetPaneText(int index, const CString& text) {
    if (index < 0 || index >= GetCount()) {
        return FALSE;
    }
    m_panes[static_cast<std::size_t>(index)].label->setText(ToQString(text));
    return TRUE;
}

LockKeyState CStatusBar::ReadLockKeys() const {
    return LockKeyState::Query();
}

void CStatusBar::UpdateIndicators() {
    bool lockPanes = false;
    for (const Pane& pane : m_panes) {
        lockPanes = lockPanes || pane.id == ID_INDICATOR_CAPS || pane.id == ID_INDICATOR_NUM ||
                    pane.id == ID_INDICATOR_SCRL;
    }
    if (!lockPanes) {
        return;
    }
    const LockKeyState keys = ReadLockKeys();
    for (const Pane& pane : m_panes) {
        bool on = false;
        if (pane.id == ID_INDICATOR_CAPS) {
            on = keys.capsLock;
        } else if (pane.id == ID_INDICATOR_NUM) {
            on = keys.numLock;
        } else if (pane.id == ID_INDICATOR_SCRL) {
            on = keys.scrollLock;
        } else {
            continue;
        }
        pane.label->setText(on ? ToQString(pane.text) : QString());
    }
}
