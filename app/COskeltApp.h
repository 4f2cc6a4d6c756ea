#pragma once

#include "platform/window/CWinApp.h"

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
    const ResourceSet* GetResources() const override;

    // Help > Keyboard and Mouse.
    void OnHelpKeys();
    // Help > About.
    void OnAppAbout();
};
