#pragma once

#include "platform/core/AfxTypes.h"

// The state of one command's menu item or button while it is brought up to
// date: an update handler (ON_UPDATE_COMMAND_UI) enables it and sets its check
// mark; what no handler sets stays as the frame found it.
class CCmdUI {
public:
    explicit CCmdUI(UINT nID, bool enabled = true) : m_nID(nID), m_enabled(enabled) {}

    void Enable(BOOL bOn = TRUE) { m_enabled = bOn != FALSE; }
    // 0 clears the check mark, 1 sets it.
    void SetCheck(int nCheck = 1) {
        m_check = nCheck;
        m_checkSet = true;
    }

    // A radio item: the round mark of one choice among several, set (TRUE)
    // or cleared.
    void SetRadio(BOOL bOn = TRUE) {
        SetCheck(bOn != FALSE ? 1 : 0);
        m_radio = true;
    }

    UINT m_nID;

    bool IsEnabled() const { return m_enabled; }
    // Whether a handler gave the item a check mark state, and which.
    bool IsCheckSet() const { return m_checkSet; }
    int GetCheck() const { return m_check; }
    bool IsRadio() const { return m_radio; }

private:
    bool m_enabled;
    bool m_checkSet = false;
    int m_check = 0;
    bool m_radio = false;
};
