#include "platform/draw/PngWriter.h"

#include "platform/core/CAtomicFile.h"
#include "platform/draw/BufferedFileWriter.h"
#include "platform/draw/PixelRows.h"
#include "platform/draw/PngPixelStream.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct Output {
    BufferedFileWriter bytes;
    char message[200] = {};
};

Output& OutputOf(png_structp png) {
    return *static_cast<Output*>(png_get_io_ptr(png));
}

void WriteBytes(png_structp png, png_bytep data, std::size_t count) {
    OutputOf(png).bytes.Put(data, count);
}

void FlushBytes(png_structp /*png*/) {}

// libpng must not return from an error; the jump leaves Encode, whose frame
// holds nothing that needs destroying.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    auto* output = static_cast<Output*>(png_get_error_ptr(png));
    std::strncpy(output->message, message, sizeof output->message - 1);
    png_longjmp(png, 1);
}

// Warnings are libpng's own business, not the user's.
void OnWarning(png_structp /*png*/, png_const_charp /*message*/) {}

bool IsPrintableAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char ch) { return ch == '\n' || (ch >= 0x20 && ch <= 0x7e); });
}

// png_set_text copies the strings; it may fail and jump, so nothing here
// needs destroying.
void SetText(png_structp png, png_infop info, const std::string& key, const std::string& text) {
    if (key.empty()) {
        return;
    }
    const bool compressed = text.size() >= 40;
    png_text chunk{};
    chunk.key = const_cast<char*>(key.c_str());
    chunk.text = const_cast<char*>(text.c_str());
    if (IsPrintableAscii(text)) {
        chunk.compression = compressed ? PNG_TEXT_COMPRESSION_zTXt : PNG_TEXT_COMPRESSION_NONE;
        chunk.text_length = text.size();
    } else {
        chunk.compression = compressed ? PNG_ITXT_COMPRESSION_zTXt : PNG_ITXT_COMPRESSION_NONE;
        chunk.itxt_length = text.size();
    }
    png_set_text(png, info, &chunk, 1);
}

void SetUp(png_structp png, png_infop info, const PixelRows& picture) {
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8,
                 picture.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, static_cast<png_uint_32>(picture.dotsPerMetreX),
                 static_cast<png_uint_32>(picture.dotsPerMetreY), PNG_RESOLUTION_METER);
    png_write_info(png, info);
}

// Chunks of at most a MiB, far below the format's limit of 2^31 - 1 bytes.
void WriteData(png_structp png, PngPixelStream& stream) {
    constexpr std::size_t kChunk = 1 << 20;
    const std::vector<unsigned char>& bytes = stream.Bytes();
    for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), bytes.data() + at,
                        std::min(kChunk, bytes.size() - at));
    }
    stream.TakeBytes();
}

// The pixels are compressed here, not by libpng: its row filters and zlib's
// search cost several times the rest of a picture, where the deflater's few
// candidates find the same runs. libpng writes the chunks around them.
bool Encode(png_structp png, png_infop info, const PixelRows& picture, const Output& output,
            PngPixelStream& stream, const std::string& key, const std::string& text) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    SetText(png, info, key, text);
    SetUp(png, info, picture);
    while (stream.AddRow()) {
        if (output.bytes.Failed()) {
            return false;
        }
        if (stream.Bytes().size() >= BufferedFileWriter::Capacity) {
            WriteData(png, stream);
        }
    }
    stream.Finish();
    WriteData(png, stream);
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    return true;
}

} // namespace

bool PngWriter::Write(const PixelRows& picture, CAtomicFile& file, CString& reason,
                      const std::string& textKey, const std::string& text) {
    Output output{BufferedFileWriter(file)};
    PngPixelStream stream(picture);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, OnError, OnWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        reason = L"there is not enough memory for the PNG encoder";
        return false;
    }
    png_set_write_fn(png, &output, WriteBytes, FlushBytes);
    const bool encoded = Encode(png, info, picture, output, stream, textKey, text);
    png_destroy_write_struct(&png, &info);
    if (!output.bytes.Flush()) {
        reason = file.GetError();
        return false;
    }
    if (!encoded) {
        reason = CString::FromUtf8(std::string("the PNG encoder failed: ") + output.message);
        return false;
    }
    return true;
}
