/*
 * Ends with the status the command line's start returns, if any; otherwise opens the window on the
 * parsed scene path.
 */
#include "app/cli/CommandStart.h"
#include "app/desktop/PictureThumbnail.h"
#include "app/desktop/WindowRunner.h"

#include <iostream>

int main(int argc, char** argv) {
    CommandLine commandLine;
    if (const std::optional<int> status =
            CommandStart::Run(argc, argv, {&PictureThumbnail::Fit}, commandLine)) {
        return *status;
    }
    return WindowRunner::Run(commandLine.GetScenePath(), std::cerr);
}
