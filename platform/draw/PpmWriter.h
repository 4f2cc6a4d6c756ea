#pragma once

#include "platform/core/CString.h"

class CAtomicFile;
struct PixelRows;

// Pictures as binary portable pixmaps (P6): a header of the size and the
// largest value, 255, then the rows top down, three bytes a pixel, R G B.
// The format has no resolution.
class PpmWriter {
public:
    // Appends the picture (at least one pixel) to file. False, with the
    // reason, when it could not be written whole.
    static bool Write(const PixelRows& picture, CAtomicFile& file, CString& reason);
};
