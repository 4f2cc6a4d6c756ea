#include "platform/draw/PngWriter.h"

#include "platform/core/CAtomicFile.h"
#include "platform/draw/BufferedFileWriter.h"
#include "platform/draw/PixelRows.h"
#include "platform/draw/RowDeflater.h"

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

// A row as the file keeps it: filter 0 (none), then R G B or R G B A of
// each word 0xAARRGGBB.
void PutRow(const std::uint32_t* words, int width, bool alpha, unsigned char* out) {
    *out++ = 0;
    if (alpha) {
        for (int x = 0; x < width; ++x, out += 4) {
            const std::uint32_t v = words[x];
            out[0] = static_cast<unsigned char>(v >> 16);
            out[1] = static_cast<unsigned char>(v >> 8);
            out[2] = static_cast<unsigned char>(v);
            out[3] = static_cast<unsigned char>(v >> 24);
        }
        return;
    }
    for (int x = 0; x < width; ++x, out += 3) {
        const std::uint32_t v = words[x];
        out[0] = static_cast<unsigned char>(v >> 16);
        out[1] = static_cast<unsigned char>(v >> 8);
        out[2] = static_cast<unsigned char>(v);
    }
}

void WriteData(png_structp png, RowDeflater& deflater) {
    if (!deflater.Bytes().empty()) {
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), deflater.Bytes().data(),
                        deflater.Bytes().size());
        deflater.TakeBytes();
    }
}

// The pixels are compressed here, not by libpng: its row filters and zlib's
// search cost several times the rest of a picture, where the deflater's few
// candidates find the same runs. libpng writes the chunks around them.
bool Encode(png_structp png, png_infop info, const PixelRows& picture, const Output& output,
            RowDeflater& deflater, const std::string& key, const std::string& text) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    SetText(png, info, key, text);
    SetUp(png, info, picture);
    for (int y = 0; y < picture.height; ++y) {
        if (output.bytes.Failed()) {
            return false;
        }
        PutRow(picture.Row(y), picture.width, picture.alpha, deflater.NextRow());
        deflater.AddRow();
        if (deflater.Bytes().size() >= BufferedFileWriter::Capacity) {
            WriteData(png, deflater);
        }
    }
    deflater.Finish();
    WriteData(png, deflater);
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    return true;
}

} // namespace

bool PngWriter::Write(const PixelRows& picture, CAtomicFile& file, CString& reason,
                      const std::string& textKey, const std::string& text) {
    Output output{BufferedFileWriter(file)};
    const int pixelBytes = picture.alpha ? 4 : 3;
    RowDeflater deflater(1 + static_cast<std::size_t>(picture.width) * pixelBytes, pixelBytes);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, OnError, OnWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        reason = L"there is not enough memory for the PNG encoder";
        return false;
    }
    png_set_write_fn(png, &output, WriteBytes, FlushBytes);
    const bool encoded = Encode(png, info, picture, output, deflater, textKey, text);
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
