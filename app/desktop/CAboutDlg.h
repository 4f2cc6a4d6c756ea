#pragma once

#include "platform/window/CDialog.h"

// Help > About: the application's icon, name and version, on template
// IDD_ABOUTBOX.
class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
