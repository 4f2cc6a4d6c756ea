/*
 * Turns a path into a raster format and writes a picture to it as a single replacement of the
 * file. The name goes through ExtensionOf, which PictureFormat::OfName also relies on, so both
 * classes read names alike. Both Save overloads end in the PixelRows one, which looks up the
 * format's writer, lets it fill a CAtomicFile and commits only when the writer reports success.
 */
#include "platform/draw/PictureFile.h"

#include "platform/core/CAtomicFile.h"
#include "platform/draw/PixelBuffer.h"
#include "platform/draw/PixelRows.h"

#include <cstdint>
#include <string>

std::string PictureFile::ExtensionOf(const CString& path) {
    const std::string name = path.ToFileName();
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    // A dot before the last slash belongs to a folder: in "runs.v2/plot" the dot is at 4 and the
    // slash at 7, so there is no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    std::string extension = name.substr(dot + 1);
    for (char& ch : extension) {
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
    }
    return extension;
}

std::optional<PictureFile::Format> PictureFile::FormatOfName(const CString& path) {
    const PictureFormat* format = PictureFormat::OfName(path);
    if (format == nullptr || format->IsVector()) {
        return std::nullopt;
    }
    return format->id;
}

bool PictureFile::Save(const PixelRows& picture, const CString& path, Format format,
                       CString& reason, const std::string& textKey, const std::string& text) {
    if (picture.width <= 0 || picture.height <= 0) {
        reason = L"there is no picture";
        return false;
    }
    // Looked up before the file is opened, so a vector format is refused without touching the
    // path.
    const PictureFormat::RasterWriter write = PictureFormat::Of(format).raster;
    if (write == nullptr) {
        reason = L"the format is not one of pixels";
        return false;
    }
    CAtomicFile file;
    if (!file.Open(path, reason)) {
        return false;
    }
    // A copy of the description, so that clearing alpha leaves the caller's picture as it was.
    PixelRows rows = picture;
    // Only a PNG keeps an alpha channel.
    rows.alpha = rows.alpha && format == Format::png;
    if (!write(rows, file, reason, textKey, text)) {
        file.Abort();
        return false;
    }
    // The writer's success is not enough: the commit can still fail, and its reason then comes
    // from the file.
    if (!file.Commit()) {
        reason = file.GetError();
        return false;
    }
    return true;
}

bool PictureFile::Save(const PixelBuffer& picture, const CString& path, Format format,
                       CString& reason, const std::string& textKey, const std::string& text) {
    return Save(picture.Rows(), path, format, reason, textKey, text);
}
