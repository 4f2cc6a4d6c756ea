#include "platform/draw/PictureFile.h"

#include "platform/core/CAtomicFile.h"
#include "platform/draw/AtomicFileDevice.h"

#include <QImage>
#include <QImageWriter>

#include <string>

namespace {

const char* WriterName(PictureFile::Format format) {
    switch (format) {
    case PictureFile::Format::bmp:
        return "bmp";
    case PictureFile::Format::ppm:
        return "ppm";
    case PictureFile::Format::jpeg:
        return "jpeg";
    case PictureFile::Format::png:
        break;
    }
    return "png";
}

} // namespace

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
    const std::string extension = ExtensionOf(path);
    if (extension == "png") {
        return Format::png;
    }
    if (extension == "bmp") {
        return Format::bmp;
    }
    if (extension == "ppm") {
        return Format::ppm;
    }
    if (extension == "jpg" || extension == "jpeg") {
        return Format::jpeg;
    }
    return std::nullopt;
}

bool PictureFile::Save(const QImage& picture, const CString& path, Format format, CString& reason,
                       const std::string& textKey, const std::string& text) {
    CAtomicFile file;
    if (!file.Open(path, reason)) {
        return false;
    }
    AtomicFileDevice device(file);
    QImageWriter writer(&device, WriterName(format));
    if (format == Format::png && !textKey.empty()) {
        writer.setText(QString::fromStdString(textKey), QString::fromStdString(text));
    }
    // A write that failed makes Commit fail with its reason, whatever the
    // writer reports.
    if (!writer.write(picture) && file.GetError().IsEmpty()) {
        reason = CString(writer.errorString().toStdWString());
        file.Abort();
        return false;
    }
    if (!file.Commit()) {
        reason = file.GetError();
        return false;
    }
    return true;
}
