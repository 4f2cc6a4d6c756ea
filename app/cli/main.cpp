// The command `oskelt`: the modes without a window run here, on the drawing
// core without any window system; the window, and what only the window
// program does, is the window program's (WindowProgram), started with the
// same arguments.
#include "app/cli/CommandStart.h"
#include "app/cli/WindowProgram.h"

int main(int argc, char** argv) {
    CommandLine commandLine;
    if (const std::optional<int> status = CommandStart::Run(argc, argv, nullptr, commandLine)) {
        return *status;
    }
    return WindowProgram::Exec(argv);
}
