/*
 * Drives one application object from start-up to exit code; a failed start passes through
 * ExitInstance as well.
 */
#include "platform/window/AfxWinMain.h"

#include "platform/window/CWinApp.h"

int AfxWinMain(CWinApp& app, std::vector<CString> params) {
    app.SetCommandLineParams(std::move(params));
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 1;
    }
    const int result = app.Run();
    app.ExitInstance();
    return result;
}
