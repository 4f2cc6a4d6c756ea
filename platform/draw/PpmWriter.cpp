/*
 * Writes a picture as a short text header followed by its rows, packed straight into the file
 * writer's buffer. Each row asks for its room, fills it and then keeps it, in that order.
 */
#include "platform/draw/PpmWriter.h"

#include "platform/core/CAtomicFile.h"
#include "platform/draw/BufferedFileWriter.h"
#include "platform/draw/PixelRows.h"

#include <cstddef>
#include <cstdint>
#include <string>

bool PpmWriter::Write(const PixelRows& picture, CAtomicFile& file, CString& reason) {
    BufferedFileWriter out(file);
    const std::string header =
        "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    out.Put(header.data(), header.size());
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
    // A failed write ends the loop early; the result returned still comes from Flush alone.
    for (int y = 0; y < picture.height && !out.Failed(); ++y) {
        const std::uint32_t* pixel = picture.Row(y);
        unsigned char* at = out.Room(rowBytes);
        for (int x = 0; x < picture.width; ++x) {
            // The top byte is dropped: 0xFF112233 becomes 11 22 33.
            const std::uint32_t p = pixel[x];
            *at++ = static_cast<unsigned char>(p >> 16);
            *at++ = static_cast<unsigned char>(p >> 8);
            *at++ = static_cast<unsigned char>(p);
        }
        out.Keep(rowBytes);
    }
    if (!out.Flush()) {
        reason = file.GetError();
        return false;
    }
    return true;
}
