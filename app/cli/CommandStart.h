#pragma once

#include "app/cli/CommandLine.h"
#include "platform/draw/PixelBuffer.h"

#include <optional>

// What both programs, the command and the window program, do with their
// arguments first: parse them, and run the modes that need no window. The
// window program hands in the thumbnail scaler; the command has none, so a
// thumbnail, like the window, is left to the window program.
class CommandStart {
public:
    using Fit = PixelBuffer (*)(const PixelBuffer& picture, int box);

    // The status to exit with, or none when the window program must take
    // over; line holds what was parsed.
    static std::optional<int> Run(int argc, char** argv, Fit fit, CommandLine& line);
};
