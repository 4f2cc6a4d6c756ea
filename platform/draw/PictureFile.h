#pragma once

#include "platform/core/CString.h"
#include "platform/draw/PictureFormat.h"

#include <optional>
#include <string>

class PixelBuffer;
struct PixelRows;

// Pictures written to files through a CAtomicFile, so a file named is
// replaced only by a complete picture (see CAtomicFile for which names may be
// written and what a failure leaves), by the raster writers of PictureFormat.
class PictureFile {
public:
    using Format = PictureFormat::Id;

    // The raster format that the extension of path's file name names, in any
    // case (PictureFormat::OfName): .png, .bmp, .ppm (binary), .jpg or .jpeg;
    // none for a vector format's, another extension or none at all. Only the
    // name is read, as bytes, not the file.
    static std::optional<Format> FormatOfName(const CString& path);
    // The extension of path's file name, without the dot, its ASCII letters
    // in lower case; empty when the name has none. Only the name is read.
    static std::string ExtensionOf(const CString& path);

    // False, with the reason, when the picture could not be written whole (or
    // has no pixel, or format is no raster one); the file at path is then as it was. JPEG is
    // written at quality 75, Qt's default. A PNG carries text under textKey in a text chunk when
    // textKey is not empty (UTF-8 both); the other formats carry none, nor an alpha channel.
    static bool Save(const PixelRows& picture, const CString& path, Format format, CString& reason,
                     const std::string& textKey = {}, const std::string& text = {});
    // The same for a picture, its resolution and alpha its own.
    static bool Save(const PixelBuffer& picture, const CString& path, Format format,
                     CString& reason, const std::string& textKey = {},
                     const std::string& text = {});
};
