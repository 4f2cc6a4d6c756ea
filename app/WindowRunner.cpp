#include "app/WindowRunner.h"

#include "app/COskeltApp.h"
#include "platform/core/CString.h"
#include "platform/window/AfxWinMain.h"

#include <QApplication>
#include <QByteArray>

#include <ostream>
#include <vector>

namespace {

// Qt's X11 and Wayland platforms end the program with a core dump when they
// find no display; this says so in words first.
bool HasDisplay(std::ostream& err) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const bool missing = (platform.isEmpty() && !x11 && !wayland) ||
                         (platform.startsWith("xcb") && !x11) ||
                         (platform.startsWith("wayland") && !wayland);
    if (missing) {
        err << "oskelt: there is no display to show the window on (DISPLAY is not set); "
               "--info and --output work without one\n";
    }
    return !missing;
}

} // namespace

int WindowRunner::Run(const std::string& scenePath, std::ostream& err) {
    if (!HasDisplay(err)) {
        return 1;
    }
    static int argc = 1;
    static char name[] = "oskelt";
    static char* argv[] = {name, nullptr};
    QApplication qtApp(argc, argv);
    // Desktops find the application's entry, and with it its icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("oskelt"));

    COskeltApp app;
    std::vector<CString> params;
    if (!scenePath.empty()) {
        params.push_back(CString::FromUtf8(scenePath));
    }
    return AfxWinMain(app, std::move(params));
}
