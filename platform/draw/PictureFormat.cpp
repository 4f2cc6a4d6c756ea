/*
 * Holds the one table of formats, and the adapters that give writers of different signatures the
 * two function types its rows store. Lookups by id, by file name and for message text all walk
 * that table, so its order decides both the fallback format and the order of the listed
 * extensions. Extensions are compared as PictureFile::ExtensionOf returns them, already in lower
 * case.
 */
#include "platform/draw/PictureFormat.h"

#include "platform/draw/BmpWriter.h"
#include "platform/draw/CSvgDC.h"
#include "platform/draw/JpegWriter.h"
#include "platform/draw/PictureFile.h"
#include "platform/draw/PngWriter.h"
#include "platform/draw/PpmWriter.h"

namespace {

using Id = PictureFormat::Id;

bool WriteSvg(const CString& path, CSize size, CSize shownSize, const CString& title,
              const std::function<void(CDC&)>& draw, CString& reason) {
    // The drawing callback runs only once the context has been created, and the result is that of
    // Close, so a failure that shows up only at the end is still reported with its reason.
    CSvgDC svg;
    if (!svg.Create(path, size, title, reason, shownSize)) {
        return false;
    }
    draw(svg);
    return svg.Close(reason);
}

// Writers without a text of their own drop it.
template <bool (*Write)(const PixelRows&, CAtomicFile&, CString&)>
bool WithoutText(const PixelRows& picture, CAtomicFile& file, CString& reason, const std::string&,
                 const std::string&) {
    return Write(picture, file, reason);
}

bool WritePng(const PixelRows& picture, CAtomicFile& file, CString& reason,
              const std::string& textKey, const std::string& text) {
    return PngWriter::Write(picture, file, reason, textKey, text);
}

// In the order messages list them; ids in the order of Id.
const PictureFormat kFormats[] = {
    {Id::png, "PNG", {"png", ""}, true, WritePng, nullptr},
    {Id::bmp, "BMP", {"bmp", ""}, false, WithoutText<BmpWriter::Write>, nullptr},
    {Id::ppm, "PPM", {"ppm", ""}, false, WithoutText<PpmWriter::Write>, nullptr},
    {Id::jpeg, "JPEG", {"jpg", "jpeg"}, false, WithoutText<JpegWriter::Write>, nullptr},
    {Id::svg, "SVG", {"svg", ""}, true, nullptr, WriteSvg},
};

} // namespace

std::span<const PictureFormat> PictureFormat::All() {
    return kFormats;
}

const PictureFormat& PictureFormat::Of(Id id) {
    for (const PictureFormat& format : kFormats) {
        if (format.id == id) {
            return format;
        }
    }
    // An id without a row gets the first one, PNG, so the reference is valid for any value.
    return kFormats[0];
}

const PictureFormat* PictureFormat::OfName(const CString& path) {
    const std::string extension = PictureFile::ExtensionOf(path);
    // Needed before the search: formats with one extension hold an empty string in the second
    // slot, so an empty extension would match the PNG row.
    if (extension.empty()) {
        return nullptr;
    }
    for (const PictureFormat& format : kFormats) {
        for (std::string_view known : format.extensions) {
            if (known == extension) {
                return &format;
            }
        }
    }
    return nullptr;
}

std::string PictureFormat::ExtensionList() {
    std::vector<std::string_view> all;
    for (const PictureFormat& format : kFormats) {
        for (std::string_view extension : format.extensions) {
            if (!extension.empty()) {
                all.push_back(extension);
            }
        }
    }
    // The first entry is tested before the last, so a single one would get no separator. With the
    // present table the result is ".png, .bmp, .ppm, .jpg, .jpeg or .svg".
    std::string list;
    for (std::size_t i = 0; i < all.size(); ++i) {
        list += i == 0 ? "" : i + 1 == all.size() ? " or " : ", ";
        list += '.';
        list += all[i];
    }
    return list;
}
