/*
 * Gets a camera's text out of a JSON file, a PNG or standard input. Read opens the source and
 * ReadOnce tells a PNG from plain text by the first eight bytes, going forward only, so that pipes
 * work. IsPng and PictureText answer for a named file and do not touch standard input.
 */
#include "app/common/CameraFile.h"

#include "platform/core/CException.h"
#include "platform/core/CFile.h"
#include "platform/draw/PngText.h"
#include "view/CameraJson.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
// Given apart because sizeof the array would be 9, counting the literal's terminator.
constexpr std::size_t kSignatureSize = 8;

// The camera's text from file, read once from where it stands (a pipe or a
// FIFO gives its bytes only once): a PNG's text chunk, or the file's bytes.
bool ReadOnce(std::FILE* file, std::string& text, std::string& reason) {
    char head[kSignatureSize] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    if (got == kSignatureSize && std::memcmp(head, kPngSignature, kSignatureSize) == 0) {
        // The signature is already consumed, so the reader is told how many bytes are behind it.
        text = PngText::Read(file, kSignatureSize, CameraJson::kPictureKey);
        if (text.empty()) {
            reason = "the picture carries no camera";
            return false;
        }
        return true;
    }
    // The bytes read for the test belong to the text and cannot be read again from a pipe.
    text.assign(head, got);
    char buffer[4096];
    // Stops once the limit is passed, so an endless input holds at most one buffer beyond
    // kMaxSize; Read then refuses it by its size. A file shorter than the signature has already
    // reached its end and skips the loop.
    while (text.size() <= CameraJson::kMaxSize && std::ferror(file) == 0 && std::feof(file) == 0) {
        text.append(buffer, std::fread(buffer, 1, sizeof buffer, file));
    }
    if (std::ferror(file) != 0) {
        reason = "it cannot be read";
        return false;
    }
    return true;
}

} // namespace

bool CameraFile::IsPng(const std::string& path) {
    // Only a regular file: opening a FIFO with no writer would wait for one.
    CFile file;
    CString reason;
    if (!file.Open(CString::FromUtf8(path), reason)) {
        return false;
    }
    char head[kSignatureSize] = {};
    try {
        // A file of fewer than eight bytes gives a short count and is no PNG.
        return file.Read(head, sizeof head) == kSignatureSize &&
               std::memcmp(head, kPngSignature, kSignatureSize) == 0;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

std::string CameraFile::PictureText(const std::string& path) {
    return PngText::Read(path, CameraJson::kPictureKey);
}

bool CameraFile::Read(const std::string& path, std::string& text, std::string& reason) {
    if (path == "-") {
        if (!ReadOnce(stdin, text, reason)) {
            return false;
        }
    } else {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            reason = std::strerror(errno);
            return false;
        }
        const bool read = ReadOnce(file, text, reason);
        std::fclose(file);
        if (!read) {
            return false;
        }
    }
    if (text.size() > CameraJson::kMaxSize) {
        reason = "it is too long for a camera";
        return false;
    }
    return true;
}
