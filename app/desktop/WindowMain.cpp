#include "app/cli/CommandLine.h"
#include "app/cli/InfoRunner.h"
#include "app/cli/OutputRunner.h"
#include "app/cli/StandardOutput.h"
#include "app/desktop/PictureThumbnail.h"
#include "app/desktop/WindowRunner.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    CommandLine commandLine;
    std::string error;
    const std::vector<std::string> args(argc > 1 ? argv + 1 : argv, argc > 1 ? argv + argc : argv);
    if (!commandLine.Parse(args, error)) {
        std::cerr << "oskelt: " << error << "\n"
                  << CommandLine::Usage() << "Run 'oskelt --help' for the options.\n";
        return 2;
    }
    switch (commandLine.GetMode()) {
    case CommandLine::Mode::help:
        return StandardOutput::Write(CommandLine::Help(), std::cerr) ? 0 : 1;
    case CommandLine::Mode::version:
        return StandardOutput::Write(CommandLine::Version() + "\n", std::cerr) ? 0 : 1;
    case CommandLine::Mode::info:
        return InfoRunner::Run(commandLine.GetScenePath(), std::cerr, commandLine.GetSettings());
    case CommandLine::Mode::output:
        return OutputRunner::Run(
            commandLine.GetOutput(), commandLine.GetScenePath(), commandLine.GetSteps(),
            {commandLine.GetScale(), commandLine.IsSmooth(), commandLine.IsDark(),
             commandLine.GetThumbnail(), &PictureThumbnail::Fit, commandLine.GetSettings(),
             commandLine.GetHiddenLines(), commandLine.IsTransparent()},
            std::cerr);
    case CommandLine::Mode::window:
        break;
    }
    return WindowRunner::Run(commandLine.GetScenePath(), std::cerr);
}
