#pragma once

#include "platform/core/CString.h"

class QImage;

// Pictures written to files: as PNG, through a CAtomicFile, so a file named
// is replaced only by a complete picture (see CAtomicFile for which names may
// be written and what a failure leaves).
class PictureFile {
public:
    // False, with the reason, when the picture could not be written whole; the
    // file at path is then as it was.
    static bool SavePng(const QImage& picture, const CString& path, CString& reason);
};
