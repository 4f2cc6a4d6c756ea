#pragma once

#include "platform/core/CSize.h"
#include "platform/core/CString.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CAtomicFile;
class CDC;
struct PixelRows;

// A format of the picture files the program writes: one row of All() says
// which names are its, what messages call it and how a picture is written in
// it. Everything that reads a picture's name or lists the formats reads that
// table, so a new format is a new row and its writer.
struct PictureFormat {
    enum class Id { png, bmp, ppm, jpeg, svg };

    // Appends the picture (at least one pixel) to file, which the caller
    // commits; textKey and text as PngWriter takes them, or ignored.
    using RasterWriter = bool (*)(const PixelRows& picture, CAtomicFile& file, CString& reason,
                                  const std::string& textKey, const std::string& text);
    // Writes the picture that draw draws into a context of size pixels to
    // path, shown at shownSize and named title, replacing the file only with
    // a whole picture; false, with the reason, when it could not be.
    using VectorWriter = bool (*)(const CString& path, CSize size, CSize shownSize,
                                  const CString& title, const std::function<void(CDC&)>& draw,
                                  CString& reason);

    Id id;
    // The name messages give it: "PNG".
    std::string_view name;
    // Lower case, without the dot; the first is the one the program shows,
    // the second, when there is one, empty otherwise.
    std::string_view extensions[2];
    // A background may be left transparent: alpha 0, or none drawn.
    bool transparency;
    // Exactly one of the two: a raster format writes the view's pixels, a
    // vector format has the view draw its lines into a context of its own.
    RasterWriter raster;
    VectorWriter vector;

    bool IsVector() const { return vector != nullptr; }

    // Every format, the one a name of no format defaults to first.
    static std::span<const PictureFormat> All();
    static const PictureFormat& Of(Id id);
    // The format of path's extension, in any case (PictureFile::ExtensionOf);
    // null for another extension or none. Only the name is read.
    static const PictureFormat* OfName(const CString& path);
    // Every extension with its dot, for messages: ".png, .bmp or .svg".
    static std::string ExtensionList();
};
