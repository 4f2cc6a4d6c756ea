#pragma once

#include "platform/window/CDialog.h"

// Help > Keyboard and Mouse: every control of the mouse and the keyboard, on
// template IDD_KEYS. OK and Escape close it.
class CKeysDlg : public CDialog {
public:
    CKeysDlg();
    ~CKeysDlg() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
