#pragma once

#include "platform/core/CString.h"

class CAtomicFile;
struct PixelRows;

// Pictures as Windows bitmaps: a BITMAPINFOHEADER, 24 bits a pixel, the rows
// bottom up, each padded to four bytes, the resolution in pixels per metre.
class BmpWriter {
public:
    // Appends the picture (at least one pixel) to file. False, with the
    // reason, when it could not be written whole.
    static bool Write(const PixelRows& picture, CAtomicFile& file, CString& reason);
};
