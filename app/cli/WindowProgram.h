#pragma once

#include <string>

// The window program, which the command `oskelt` starts for the window: the
// command itself runs the modes without a window (--help, --version, --info,
// --output) with no window system loaded, and gives everything else to it.
// It is installed beside the command, at kRelativePath from the command's own
// folder, and found from the running program's own file, never through PATH
// or the working folder.
class WindowProgram {
public:
    static constexpr const char* kRelativePath = "../libexec/oskelt/oskelt-window";

    // The window program's path, from the folder of the running program
    // (/proc/self/exe); empty, with the reason, when that cannot be read.
    static std::string Path(std::string& reason);

    // Replaces this process with the window program, with the same arguments
    // (argv[0] included) and environment. Returns only when it cannot be
    // started: 1, with the reason on standard error.
    static int Exec(char** argv);
};
