#include "platform/draw/PngText.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// libpng must not return from an error; the jump leaves ReadChunks, whose
// frame holds nothing that needs destroying.
[[noreturn]] void OnError(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}

void OnWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// The text of the last chunk under key in found (copied out of libpng's
// memory as it is), and whether it is UTF-8 (iTXt) rather than Latin-1.
struct Found {
    char* bytes = nullptr;
    std::size_t size = 0;
    bool utf8 = false;
};

void Take(png_structp png, png_infop info, const char* key, Found& found) {
    png_textp texts = nullptr;
    int count = 0;
    png_get_text(png, info, &texts, &count);
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(texts[i].key, key) != 0) {
            continue;
        }
        const bool utf8 = texts[i].itxt_length > 0;
        const std::size_t size = utf8 ? texts[i].itxt_length : texts[i].text_length;
        std::free(found.bytes);
        found.bytes = static_cast<char*>(std::malloc(size + 1));
        found.size = found.bytes != nullptr ? size : 0;
        found.utf8 = utf8;
        if (found.bytes != nullptr && size > 0) {
            std::memcpy(found.bytes, texts[i].text, size);
        }
    }
}

void ReadChunks(std::FILE* file, std::size_t signatureRead, const char* key, Found& found) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png == nullptr) {
        return;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
        return;
    }
    png_init_io(png, file);
    png_set_sig_bytes(png, static_cast<int>(signatureRead));
    // Up to the first chunk of pixels: the texts before it.
    png_read_info(png, info);
    Take(png, info, key, found);
    png_destroy_read_struct(&png, &info, nullptr);
}

std::string Utf8OfLatin1(const char* bytes, std::size_t size) {
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

} // namespace

std::string PngText::Read(const std::string& path, const std::string& key) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return {};
    }
    std::string text = Read(file, 0, key);
    std::fclose(file);
    return text;
}

std::string PngText::Read(std::FILE* file, std::size_t signatureRead, const std::string& key) {
    Found found;
    ReadChunks(file, signatureRead < 8 ? signatureRead : 8, key.c_str(), found);
    std::string text;
    if (found.bytes != nullptr) {
        text = found.utf8 ? std::string(found.bytes, found.size)
                          : Utf8OfLatin1(found.bytes, found.size);
        std::free(found.bytes);
    }
    return text;
}
