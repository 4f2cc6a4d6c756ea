#include "app/common/CameraFile.h"

#include "platform/draw/PngText.h"
#include "view/CameraJson.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>

namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// At most CameraJson::kMaxSize + 1 bytes of in: enough to tell a text too long.
std::string ReadSome(std::istream& in) {
    std::string text(CameraJson::kMaxSize + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

} // namespace

bool CameraFile::IsPng(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char head[8] = {};
    file.read(head, sizeof head);
    return file.gcount() == 8 && std::memcmp(head, kPngSignature, 8) == 0;
}

std::string CameraFile::PictureText(const std::string& path) {
    return PngText::Read(path, CameraJson::kPictureKey);
}

bool CameraFile::Read(const std::string& path, std::istream& in, std::string& text,
                      std::string& reason) {
    if (path == "-") {
        text = ReadSome(in);
    } else {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            reason = std::strerror(errno);
            return false;
        }
        if (IsPng(path)) {
            text = PictureText(path);
            if (text.empty()) {
                reason = "the picture carries no camera";
                return false;
            }
            return true;
        }
        text = ReadSome(file);
        if (file.bad()) {
            reason = "it cannot be read";
            return false;
        }
    }
    if (text.size() > CameraJson::kMaxSize) {
        reason = "it is too long for a camera";
        return false;
    }
    return true;
}
