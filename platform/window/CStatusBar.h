#pragma once

#include "platform/core/CString.h"
#include "platform/window/AfxRes.h"
#include "platform/window/CControlBar.h"
#include "platform/window/LockKeyState.h"
#include "platform/window/WindowStyles.h"

#include <QPointer>

#include <vector>

class CFrameWnd;
class QLabel;

// The status bar of a frame, on its main window's QStatusBar. Panes, from the
// left: the message pane (ID_SEPARATOR), which stretches and shows its text
// ("Ready", the idle string, until something else is set) except while a menu
// item or a button is hovered, when the command's prompt covers it (a text
// too long for it is cut in the middle, and never widens the window); then one
// pane for each indicator, as wide as its string. The lock-key indicators
// (ID_INDICATOR_CAPS, _NUM, _SCRL) show their string while the key is on and
// nothing while it is off or its state is unknown (see LockKeyState); they
// follow the keys as key events arrive in the application, read again once
// each lock-key event has been delivered and when the application becomes
// active or inactive.
class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)

public:
    CStatusBar();
    ~CStatusBar() override;

    // Creates the bar, without panes, as pParentWnd's status bar. FALSE without
    // a frame window to put it in.
    BOOL Create(CFrameWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);

    // Replaces the panes with one for each id. FALSE when the bar was not
    // created or an indicator has no string; the bar then keeps what it has.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return static_cast<int>(m_panes.size()); }
    // The id of pane index; ID_SEPARATOR outside the bar.
    UINT GetItemID(int index) const;
    // What pane index shows when no prompt covers it; empty outside the bar.
    CString GetPaneText(int index) const;
    BOOL SetPaneText(int index, const CString& text);

    // Reads the lock keys again and shows them.
    void UpdateIndicators();

protected:
    // The keys' state as the window system tells it.
    virtual LockKeyState ReadLockKeys() const;

private:
    struct Pane {
        UINT id;
        CString text; // the indicator's string
        QLabel* label;
    };

    std::vector<Pane> m_panes;
    QPointer<QObject> m_watcher;
};
