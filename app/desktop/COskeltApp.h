#pragma once

#include "platform/window/CDialog.h"
#include "platform/window/CWinApp.h"

#include <memory>

struct ResourceSet;

// The application object of the desktop program, made by the window mode
// (WindowRunner) and nowhere else: the command-line modes report through their
// own host. Its resources are the application's resource script.
class COskeltApp : public CWinApp {
    DECLARE_MESSAGE_MAP()

public:
    COskeltApp();
    ~COskeltApp() override;

    BOOL InitInstance() override;
    // The Keyboard and Mouse window goes before the main window it stands on.
    int ExitInstance() override;
    const ResourceSet* GetResources() const override;

    // Help > Keyboard and Mouse: a modeless window, made the first time.
    void OnHelpKeys();
    // Help > About.
    void OnAppAbout();
    // The Keyboard and Mouse window once Help > Keyboard and Mouse made it.
    CDialog* GetKeysDialog() const { return m_keysDlg.get(); }

private:
    std::unique_ptr<CDialog> m_keysDlg;
};
