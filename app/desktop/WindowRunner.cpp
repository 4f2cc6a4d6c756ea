#include "app/desktop/WindowRunner.h"

#include "app/desktop/COskeltApp.h"
#include "app/desktop/DisplayProbe.h"
#include "platform/core/CString.h"
#include "platform/window/AfxWinMain.h"

#include <QApplication>

#include <ostream>
#include <vector>

int WindowRunner::Run(const std::string& scenePath, std::ostream& err) {
    // Qt's X11 and Wayland platforms end the program with a core dump when
    // they find no display; this says so in words first.
    if (const std::string why = DisplayProbe::WhyNoDisplay(); !why.empty()) {
        err << "oskelt: there is no display to show the window on (" << why
            << "); --info and --output work without one\n";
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
