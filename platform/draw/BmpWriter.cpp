/*
 * Turns a picture of 32-bit pixels into a bitmap stream: both headers first, then the rows from
 * the last to the first. Each piece is laid out in place in the BufferedFileWriter's buffer,
 * between a call of Room and one of Keep, and reaches the atomic file when the buffer has no space
 * for the next piece or at the final Flush. The writer only tells that something failed; the
 * reason comes from the file.
 */
#include "platform/draw/BmpWriter.h"

#include "platform/core/CAtomicFile.h"
#include "platform/draw/BufferedFileWriter.h"
#include "platform/draw/PixelRows.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;

// Little-endian, whatever the machine's order.
unsigned char* Put16(unsigned char* at, std::uint32_t value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
    return at + 2;
}

// The low half goes first: 0x11223344 becomes the bytes 44 33 22 11.
unsigned char* Put32(unsigned char* at, std::uint32_t value) {
    return Put16(Put16(at, value & 0xffff), value >> 16);
}

void PutHeaders(BufferedFileWriter& out, const PixelRows& picture, std::size_t rowBytes) {
    const auto image = static_cast<std::uint32_t>(rowBytes * picture.height);
    unsigned char* const start = out.Room(kFileHeader + kInfoHeader);
    unsigned char* at = start;
    *at++ = 'B';
    *at++ = 'M';
    at = Put32(at, static_cast<std::uint32_t>(kFileHeader + kInfoHeader) + image);
    at = Put32(at, 0);
    // Where the pixels start: 14 + 40 = 54 bytes into the bitmap.
    at = Put32(at, kFileHeader + kInfoHeader);
    at = Put32(at, kInfoHeader);
    at = Put32(at, static_cast<std::uint32_t>(picture.width));
    // A positive height: the rows bottom up, as every reader knows them.
    at = Put32(at, static_cast<std::uint32_t>(picture.height));
    at = Put16(at, 1);
    at = Put16(at, 24);
    at = Put32(at, 0); // BI_RGB
    at = Put32(at, image);
    at = Put32(at, static_cast<std::uint32_t>(picture.dotsPerMetreX));
    at = Put32(at, static_cast<std::uint32_t>(picture.dotsPerMetreY));
    at = Put32(at, 0);
    at = Put32(at, 0);
    out.Keep(static_cast<std::size_t>(at - start));
}

// A row's pixels as blue, green and red bytes; returns the end.
unsigned char* PutRow(const std::uint32_t* pixel, int width, unsigned char* at) {
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Four words of 0x..RRGGBB lie in memory as B G R . bytes: three
        // words of their bytes but every fourth.
        for (; x + 4 <= width; x += 4) {
            // The twelve bytes come out as B0 G0 R0 B1, G1 R1 B2 G2, R2 B3 G3 R3. The masks drop
            // each pixel's top byte, which would otherwise spill into its neighbour's blue.
            const std::uint32_t p0 = pixel[x];
            const std::uint32_t p1 = pixel[x + 1];
            const std::uint32_t p2 = pixel[x + 2];
            const std::uint32_t p3 = pixel[x + 3];
            const std::uint32_t words[3] = {(p0 & 0xffffffu) | p1 << 24,
                                            (p1 >> 8 & 0xffffu) | p2 << 16,
                                            (p2 >> 16 & 0xffu) | p3 << 8};
            std::memcpy(at, words, sizeof words);
            at += sizeof words;
        }
    }
    // The last one to three pixels of a row, or the whole row on a big-endian machine.
    for (; x < width; ++x) {
        const std::uint32_t p = pixel[x];
        *at++ = static_cast<unsigned char>(p);
        *at++ = static_cast<unsigned char>(p >> 8);
        *at++ = static_cast<unsigned char>(p >> 16);
    }
    return at;
}

} // namespace

bool BmpWriter::Write(const PixelRows& picture, CAtomicFile& file, CString& reason) {
    BufferedFileWriter out(file);
    // Three bytes a pixel, rounded up to a multiple of four: a width of 5 gives 15, and (15 + 3) /
    // 4 * 4 = 16.
    const std::size_t rowBytes = (static_cast<std::size_t>(picture.width) * 3 + 3) / 4 * 4;
    PutHeaders(out, picture, rowBytes);
    for (int y = picture.height - 1; y >= 0 && !out.Failed(); --y) {
        unsigned char* const start = out.Room(rowBytes);
        unsigned char* at = PutRow(picture.Row(y), picture.width, start);
        // The padding is written out because the buffer may still hold bytes of earlier rows
        // there.
        while (at < start + rowBytes) {
            *at++ = 0;
        }
        out.Keep(rowBytes);
    }
    // Also catches a failure that ended the loop early.
    if (!out.Flush()) {
        reason = file.GetError();
        return false;
    }
    return true;
}
