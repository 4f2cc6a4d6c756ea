#pragma once

#include "platform/core/CString.h"
#include "platform/draw/PictureFile.h"
#include "platform/draw/PixelBuffer.h"

#include <string>

class COskeltView;

// The picture of a view written to a file, in the format its extension names:
// .png, .bmp, .ppm, .jpg or .jpeg as the off-screen picture the view shows
// (PictureFile), .svg as the same picture in vector lines (CSvgDC). Either way
// through a CAtomicFile: the file is replaced only by a whole picture.
class PictureExport {
public:
    // The extensions, for messages: ".png, .bmp, .ppm, .jpg, .jpeg or .svg".
    static const char* KnownExtensions();
    // The extension of path names a format Write knows.
    static bool IsKnownName(const CString& path);

    // Why view's picture may not be written to path at all, before anything
    // is asked or drawn: the view has no document, the name has no known
    // extension, is the scene file, or is no regular file nor a new name
    // (CAtomicFile::RefusalOf). Empty when it may be.
    static CString RefusalOf(const COskeltView& view, const CString& path);

    // False, with the reason, when the picture could not be written whole (the
    // view has none, the name has no known extension or is the scene file, the
    // file cannot be written); the file at path is then as it was.
    // With transparent, a PNG's background pixels get alpha 0 and an SVG has
    // no background; the other formats ignore it.
    static bool Write(COskeltView& view, const CString& path, CString& reason,
                      bool transparent = false);
    // The picture with its background pixels (those of the colour of its
    // top-left pixel, which lies in the margin no line is drawn into) of
    // alpha 0; every other pixel as it is.
    static PixelBuffer WithoutBackground(const PixelBuffer& picture);

    // A picture of the view (its off-screen picture as it stands, or one made
    // from it) in format; a PNG carries the view's camera and scenePath in
    // its text chunk (CameraJson).
    static bool SaveRaster(const COskeltView& view, const PixelBuffer& picture, const CString& path,
                           PictureFile::Format format, const std::string& scenePath,
                           CString& reason);
};
