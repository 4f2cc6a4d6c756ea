// The command `oskelt`: the modes without a window run here, on the drawing
// core without any window system, thumbnails included; the window, and the
// thumbnails only Qt's painting makes (ThumbnailFit::Fits), are the window
// program's (WindowProgram), started with the same arguments.
#include "app/cli/CommandStart.h"
#include "app/cli/WindowProgram.h"
#include "platform/draw/ThumbnailFit.h"

int main(int argc, char** argv) {
    CommandLine commandLine;
    if (const std::optional<int> status = CommandStart::Run(
            argc, argv, {&ThumbnailFit::Fit, &ThumbnailFit::Fits, &ThumbnailFit::FitsEverySize},
            commandLine)) {
        return *status;
    }
    return WindowProgram::Exec(argv);
}
