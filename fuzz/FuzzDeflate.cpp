// libFuzzer target: any bytes as a picture's rows. The first two bytes give
// the pixel's size and the row's width (a PNG row: a filter byte, then the
// pixels; wide rows reach past the deflate window); zlib's own inflate must
// give back exactly the rows, with nothing after the stream.

#include "fuzz/FuzzSupport.h"
#include "platform/draw/RowDeflater.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

std::vector<unsigned char> Inflated(const std::vector<unsigned char>& stream, std::size_t size) {
    std::vector<unsigned char> out(size + 1);
    z_stream z{};
    Require(inflateInit(&z) == Z_OK);
    z.next_in = const_cast<unsigned char*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    Require(inflate(&z, Z_FINISH) == Z_STREAM_END);
    Require(z.avail_in == 0);
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // Mostly short rows, where matches cross rows; a few beyond 32 KiB.
    const int pixelBytes = 1 + data[1] % 8;
    const std::size_t pixels =
        data[0] < 240 ? 1 + data[0] : (32768 - 64 + 32 * std::size_t{data[0] - 240u}) / pixelBytes;
    const std::size_t rowBytes = 1 + pixels * static_cast<std::size_t>(pixelBytes);
    data += 2;
    size -= 2;
    std::vector<unsigned char> rows;
    RowDeflater deflater(rowBytes, pixelBytes);
    std::vector<unsigned char> stream;
    // Wide rows repeat the input, each row nearly the one above, as the lines
    // of a picture continue, so that matches reach back a whole row.
    const bool wide = rowBytes > 256;
    const std::size_t total = wide ? 3 * rowBytes : size - size % rowBytes;
    for (std::size_t at = 0; at < total && size > 0; at += rowBytes) {
        unsigned char* row = deflater.NextRow();
        const std::size_t y = at / rowBytes;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            row[i] = wide ? static_cast<unsigned char>(data[i % size] ^ (i % 97 == y ? 1 : 0))
                          : data[at + i];
        }
        rows.insert(rows.end(), row, row + rowBytes);
        deflater.AddRow();
        stream.insert(stream.end(), deflater.Bytes().begin(), deflater.Bytes().end());
        deflater.TakeBytes();
    }
    deflater.Finish();
    stream.insert(stream.end(), deflater.Bytes().begin(), deflater.Bytes().end());
    Require(Inflated(stream, rows.size()) == rows);
    return 0;
}
