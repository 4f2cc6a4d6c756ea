#pragma once

#include "platform/core/CString.h"

#include <string>

class CAtomicFile;
struct PixelRows;

// Pictures as PNG through libpng: 8-bit RGB without interlacing, the
// resolution in a pHYs chunk in pixels per metre. The pictures are flat
// colours and lines, so one cheap row filter (the row above) and a middle zlib
// level keep the files about as small as the adaptive filters and level 6 do,
// in half the time.
class PngWriter {
public:
    // Appends the picture (at least one pixel) to file, with text under
    // textKey (at most 79 bytes) when textKey is not empty, both UTF-8: in a
    // tEXt chunk when the text is printable ASCII, else in an iTXt one; a text
    // of 40 bytes or more compressed (zTXt, or a compressed iTXt), as Qt's
    // writer does. False, with the reason, when it could not be written whole.
    static bool Write(const PixelRows& picture, CAtomicFile& file, CString& reason,
                      const std::string& textKey = {}, const std::string& text = {});
};
