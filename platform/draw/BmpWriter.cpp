#include "platform/draw/BmpWriter.h"

#include "platform/core/CAtomicFile.h"
#include "platform/draw/BufferedFileWriter.h"
#include "platform/draw/PixelRows.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;

// Little-endian, whatever the machine's order.
unsigned char* Put16(unsigned char* at, std::uint32_t value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
    return at + 2;
}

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

} // namespace

bool BmpWriter::Write(const PixelRows& picture, CAtomicFile& file, CString& reason) {
    BufferedFileWriter out(file);
    const std::size_t rowBytes = (static_cast<std::size_t>(picture.width) * 3 + 3) / 4 * 4;
    PutHeaders(out, picture, rowBytes);
    for (int y = picture.height - 1; y >= 0 && !out.Failed(); --y) {
        const std::uint32_t* pixel = picture.Row(y);
        unsigned char* const start = out.Room(rowBytes);
        unsigned char* at = start;
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t p = pixel[x];
            *at++ = static_cast<unsigned char>(p);
            *at++ = static_cast<unsigned char>(p >> 8);
            *at++ = static_cast<unsigned char>(p >> 16);
        }
        while (at < start + rowBytes) {
            *at++ = 0;
        }
        out.Keep(rowBytes);
    }
    if (!out.Flush()) {
        reason = file.GetError();
        return false;
    }
    return true;
}
