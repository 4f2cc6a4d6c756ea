#pragma once

#include <iosfwd>
#include <string>

// oskelt [FILE]: the desktop window, on FILE when one is given. Makes the Qt
// application and the one COskeltApp and runs them until the window closes.
// Qt sees no argument of the command line: every option is the program's own,
// and a file name that looks like one of Qt's options ("-style") stays a file
// name. Qt's settings come from its environment (QT_QPA_PLATFORM, DISPLAY).
class WindowRunner {
public:
    // The event loop's exit code (0 after File > Exit or the close box); 1 when
    // there is no display to show the window on (said on err) or start-up
    // failed (FILE cannot be opened: said in a message box).
    static int Run(const std::string& scenePath, std::ostream& err);
};
