#include "app/cli/CommandStart.h"

#include "app/cli/InfoRunner.h"
#include "app/cli/OutputRunner.h"
#include "app/cli/StandardOutput.h"

#include <iostream>
#include <string>
#include <vector>

std::optional<int> CommandStart::Run(int argc, char** argv, Fit fit, CommandLine& line) {
    std::string error;
    const std::vector<std::string> args(argc > 1 ? argv + 1 : argv, argc > 1 ? argv + argc : argv);
    if (!line.Parse(args, error)) {
        std::cerr << "oskelt: " << error << "\n"
                  << CommandLine::Usage() << "Run 'oskelt --help' for the options.\n";
        return 2;
    }
    switch (line.GetMode()) {
    case CommandLine::Mode::help:
        return StandardOutput::Write(CommandLine::Help(), std::cerr) ? 0 : 1;
    case CommandLine::Mode::version:
        return StandardOutput::Write(CommandLine::Version() + "\n", std::cerr) ? 0 : 1;
    case CommandLine::Mode::info:
        return InfoRunner::Run(line.GetScenePath(), std::cerr, line.GetSettings());
    case CommandLine::Mode::output:
        if (line.GetThumbnail() > 0 && fit == nullptr) {
            return std::nullopt;
        }
        return OutputRunner::Run(line.GetOutput(), line.GetScenePath(), line.GetSteps(),
                                 {line.GetScale(), line.IsSmooth(), line.IsDark(),
                                  fit != nullptr ? line.GetThumbnail() : 0, fit, line.GetSettings(),
                                  line.GetHiddenLines(), line.IsTransparent()},
                                 std::cerr);
    case CommandLine::Mode::window:
        break;
    }
    return std::nullopt;
}
