#pragma once

#include "app/cli/CommandLine.h"
#include "platform/core/CSize.h"
#include "platform/draw/PixelBuffer.h"

#include <optional>

// What both programs, the command and the window program, do with their
// arguments first: parse them, and run the modes that need no window. Each
// hands in its thumbnail scaler: the command's own makes the thumbnails whose
// pixels it gives as the window program's Qt gives them, and leaves the rest,
// like the window, to the window program.
class CommandStart {
public:
    struct Thumbnails {
        // Fits a picture into box x box pixels, its aspect kept; without
        // one, every thumbnail is the window program's.
        PixelBuffer (*fit)(const PixelBuffer& picture, int box) = nullptr;
        // Whether fit makes the thumbnail of a picture of that size, with or
        // without alpha; without one, fit makes every one.
        bool (*fits)(CSize picture, int box, bool alpha) = nullptr;
        // Whether fits holds whatever the picture's size; without one, fits
        // is asked once the size is known.
        bool (*fitsEverySize)(bool alpha) = nullptr;
    };

    // The status to exit with, or none when the window program must take
    // over; line holds what was parsed.
    static std::optional<int> Run(int argc, char** argv, Thumbnails thumbnails, CommandLine& line);
};
