#include "platform/draw/JpegWriter.h"

#include "platform/core/CAtomicFile.h"
#include "platform/draw/BufferedFileWriter.h"
#include "platform/draw/PixelRows.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <memory>
#include <string>

namespace {

struct Output {
    jpeg_destination_mgr destination{};
    jpeg_error_mgr errors{};
    std::jmp_buf failed{};
    char message[JMSG_LENGTH_MAX] = {};
    CAtomicFile* file = nullptr;
    unsigned char buffer[BufferedFileWriter::Capacity];
};

Output& OutputOf(j_compress_ptr jpeg) {
    return *static_cast<Output*>(jpeg->client_data);
}

void StartBuffer(j_compress_ptr jpeg) {
    Output& output = OutputOf(jpeg);
    output.destination.next_output_byte = output.buffer;
    output.destination.free_in_buffer = sizeof output.buffer;
}

boolean WriteBuffer(j_compress_ptr jpeg) {
    Output& output = OutputOf(jpeg);
    // After a failure CAtomicFile writes nothing more; Encode then stops.
    (void)output.file->Write(output.buffer, sizeof output.buffer);
    StartBuffer(jpeg);
    return TRUE;
}

void WriteRest(j_compress_ptr jpeg) {
    Output& output = OutputOf(jpeg);
    (void)output.file->Write(output.buffer,
                             sizeof output.buffer - output.destination.free_in_buffer);
}

// libjpeg must not return from an error; the jump leaves Encode, whose frame
// holds nothing that needs destroying.
[[noreturn]] void OnError(j_common_ptr jpeg) {
    Output& output = OutputOf(reinterpret_cast<j_compress_ptr>(jpeg));
    (*jpeg->err->format_message)(jpeg, output.message);
    std::longjmp(output.failed, 1);
}

// Warnings and traces are libjpeg's own business, not the user's.
void OnMessage(j_common_ptr /*jpeg*/) {}

UINT16 DotsPerInch(int dotsPerMetre) {
    return static_cast<UINT16>(std::clamp(std::lround(dotsPerMetre * 0.0254), 1L, 65535L));
}

void SetUp(jpeg_compress_struct& jpeg, const PixelRows& picture) {
    jpeg.image_width = static_cast<JDIMENSION>(picture.width);
    jpeg.image_height = static_cast<JDIMENSION>(picture.height);
    // The words as they lie in memory, without a copy to R G B.
    jpeg.input_components = 4;
    jpeg.in_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&jpeg);
    jpeg.density_unit = 1;
    jpeg.X_density = DotsPerInch(picture.dotsPerMetreX);
    jpeg.Y_density = DotsPerInch(picture.dotsPerMetreY);
    jpeg_set_quality(&jpeg, JpegWriter::kQuality, TRUE);
}

bool Encode(jpeg_compress_struct& jpeg, const PixelRows& picture, Output& output) {
    if (setjmp(output.failed)) {
        return false;
    }
    jpeg_create_compress(&jpeg);
    jpeg.dest = &output.destination;
    SetUp(jpeg, picture);
    jpeg_start_compress(&jpeg, TRUE);
    for (int y = 0; y < picture.height; ++y) {
        if (!output.file->GetError().IsEmpty()) {
            return false;
        }
        // libjpeg only reads the rows it is given.
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<std::uint32_t*>(picture.Row(y)));
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    return true;
}

} // namespace

bool JpegWriter::Write(const PixelRows& picture, CAtomicFile& file, CString& reason) {
    auto output = std::make_unique<Output>();
    output->file = &file;
    output->destination.init_destination = StartBuffer;
    output->destination.empty_output_buffer = WriteBuffer;
    output->destination.term_destination = WriteRest;
    // jpeg_create_compress keeps err and client_data; a struct it failed to
    // set up is all zero, which jpeg_destroy_compress takes.
    jpeg_compress_struct jpeg{};
    jpeg.err = jpeg_std_error(&output->errors);
    jpeg.client_data = output.get();
    output->errors.error_exit = OnError;
    output->errors.output_message = OnMessage;
    const bool encoded = Encode(jpeg, picture, *output);
    jpeg_destroy_compress(&jpeg);
    if (!file.GetError().IsEmpty()) {
        reason = file.GetError();
        return false;
    }
    if (!encoded) {
        reason = CString::FromUtf8(std::string("the JPEG encoder failed: ") + output->message);
        return false;
    }
    return true;
}
