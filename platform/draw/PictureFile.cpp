#include "platform/draw/PictureFile.h"

#include "platform/core/CAtomicFile.h"
#include "platform/draw/PixelRows.h"

#include <QImage>

#include <cstdint>
#include <string>

std::string PictureFile::ExtensionOf(const CString& path) {
    const std::string name = path.ToFileName();
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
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
    const PictureFormat::RasterWriter write = PictureFormat::Of(format).raster;
    if (write == nullptr) {
        reason = L"the format is not one of pixels";
        return false;
    }
    CAtomicFile file;
    if (!file.Open(path, reason)) {
        return false;
    }
    if (!write(picture, file, reason, textKey, text)) {
        file.Abort();
        return false;
    }
    if (!file.Commit()) {
        reason = file.GetError();
        return false;
    }
    return true;
}

bool PictureFile::Save(const QImage& picture, const CString& path, Format format, CString& reason,
                       const std::string& textKey, const std::string& text) {
    // A picture with an alpha channel keeps it in a PNG.
    const bool alpha = picture.hasAlphaChannel() && format == Format::png;
    const QImage::Format wanted = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage words = picture.format() == wanted ? picture : picture.convertToFormat(wanted);
    PixelRows rows;
    rows.top = reinterpret_cast<const std::uint32_t*>(words.constBits());
    rows.width = words.width();
    rows.height = words.height();
    rows.stride = words.bytesPerLine();
    rows.dotsPerMetreX = words.dotsPerMeterX();
    rows.dotsPerMetreY = words.dotsPerMeterY();
    rows.alpha = alpha;
    return Save(rows, path, format, reason, textKey, text);
}
