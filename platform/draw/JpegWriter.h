#pragma once

#include "platform/core/CString.h"

class CAtomicFile;
struct PixelRows;

// Pictures as baseline JFIF through libjpeg: YCbCr with the library's default
// 2 × 2 chroma subsampling and Huffman tables, at quality 75, the resolution in
// whole dots per inch.
class JpegWriter {
public:
    static constexpr int kQuality = 75;

    // Appends the picture (at least one pixel, at most 65500 on a side) to
    // file. False, with the reason, when it could not be written whole.
    static bool Write(const PixelRows& picture, CAtomicFile& file, CString& reason);
};
