#pragma once

#include "platform/draw/PixelBuffer.h"

// A thumbnail of a picture, as --output --thumbnail writes it for a file
// manager: Qt's smooth scaling. The command makes its own with the same
// pixels (ThumbnailFit) and leaves to the window program only those Qt
// paints (a picture with alpha scaled by no more than half).
class PictureThumbnail {
public:
    // The picture fitted into box x box pixels, its aspect kept, at the plain
    // picture's resolution (96 dots per inch).
    static PixelBuffer Fit(const PixelBuffer& picture, int box);
};
