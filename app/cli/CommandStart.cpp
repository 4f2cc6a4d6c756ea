/*
 * Turns the command line into an exit status, or into none when the window program must take over.
 * Run parses first and then branches on the mode: help, version and info finish here, while output
 * asks MayFit before OutputRunner starts and then goes through Output. A thumbnail can thus be
 * handed over at two points, before the run or when OutputRunner reports kElsewhere.
 */
#include "app/cli/CommandStart.h"

#include "app/cli/InfoRunner.h"
#include "app/cli/OutputRunner.h"
#include "app/cli/StandardOutput.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Whether this program may make the thumbnail: it has a scaler, and when the
// scaler may leave it to the window program once the picture's size is known
// (not every size fits), no step reads standard input, which the window
// program must read whole.
bool MayFit(const CommandLine& line, const CommandStart::Thumbnails& thumbnails) {
    if (thumbnails.fit == nullptr) {
        return false;
    }
    if (thumbnails.fits == nullptr || !line.IsTransparent()) {
        return true;
    }
    // A missing fitsEverySize counts as no, so the steps below decide.
    if (thumbnails.fitsEverySize != nullptr && thumbnails.fitsEverySize(true)) {
        return true;
    }
    return std::none_of(line.GetSteps().begin(), line.GetSteps().end(), [](const CameraStep& step) {
        return step.kind == CameraStep::Kind::camera && step.file == "-";
    });
}

std::optional<int> Output(const CommandLine& line, const CommandStart::Thumbnails& thumbnails) {
    const bool thumbnail = line.GetThumbnail() > 0;
    // Without a thumbnail the box is 0 and both scalers are null, whatever the caller supplied.
    const int status = OutputRunner::Run(
        line.GetOutput(), line.GetScenePath(), line.GetSteps(),
        {line.GetScale(), line.IsSmooth(), line.IsDark(), thumbnail ? line.GetThumbnail() : 0,
         thumbnail ? thumbnails.fit : nullptr, thumbnail ? thumbnails.fits : nullptr,
         line.GetSettings(), line.GetHiddenLines(), line.IsTransparent(),
         line.GetSettingsRefusal()},
        std::cerr);
    // kElsewhere is a marker and not an exit status, so it must not reach the caller as one.
    if (status == OutputRunner::kElsewhere) {
        return std::nullopt;
    }
    return status;
}

} // namespace

std::optional<int> CommandStart::Run(int argc, char** argv, Thumbnails thumbnails,
                                     CommandLine& line) {
    std::string error;
    // Skips the program's name: argc 3 passes argv[1] and argv[2], while argc 0 or 1 gives an
    // empty list.
    const std::vector<std::string> args(argc > 1 ? argv + 1 : argv, argc > 1 ? argv + argc : argv);
    if (!line.Parse(args, error)) {
        std::cerr << "oskelt: " << error << "\n"
                  << CommandLine::Usage() << "Run 'oskelt --help' for the options.\n";
        // 2 tells a command line that does not parse from the 1 of a failed write below.
        return 2;
    }
    switch (line.GetMode()) {
    case CommandLine::Mode::help:
        return StandardOutput::Write(CommandLine::Help(), std::cerr) ? 0 : 1;
    case CommandLine::Mode::version:
        return StandardOutput::Write(CommandLine::Version() + "\n", std::cerr) ? 0 : 1;
    case CommandLine::Mode::info:
        return InfoRunner::Run(line.GetScenePath(), std::cerr, line.GetSettings(),
                               line.GetSettingsRefusal());
    case CommandLine::Mode::output:
        if (line.GetThumbnail() > 0 && !MayFit(line, thumbnails)) {
            return std::nullopt;
        }
        return Output(line, thumbnails);
    case CommandLine::Mode::window:
        break;
    }
    return std::nullopt;
}
