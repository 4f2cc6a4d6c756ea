// The deflater of a PNG's rows against zlib's own inflate, and the codes of
// its blocks.

#include "platform/draw/RowDeflater.h"
#include "platform/draw/HuffmanCode.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The stream of rows, the bytes taken as they come out.
Bytes Deflated(const Bytes& data, std::size_t rowBytes, int pixelBytes) {
    RowDeflater deflater(rowBytes, pixelBytes);
    Bytes stream;
    const auto take = [&] {
        stream.insert(stream.end(), deflater.Bytes().begin(), deflater.Bytes().end());
        deflater.TakeBytes();
    };
    for (std::size_t at = 0; at < data.size(); at += rowBytes) {
        std::memcpy(deflater.NextRow(), data.data() + at, rowBytes);
        deflater.AddRow();
        if (deflater.Bytes().size() > 1000) {
            take();
        }
    }
    deflater.Finish();
    take();
    return stream;
}

// zlib's inflate of the whole stream, which must end where the bytes do.
Bytes Inflated(const Bytes& stream, std::size_t expected, std::string& error) {
    Bytes out(expected + 16);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        error = "inflateInit";
        return {};
    }
    z.next_in = const_cast<unsigned char*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&z, Z_FINISH);
    if (status != Z_STREAM_END) {
        error = "inflate: " + std::to_string(status) + (z.msg != nullptr ? z.msg : "");
    } else if (z.avail_in != 0) {
        error = "bytes after the stream";
    }
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

struct Rows {
    const char* name;
    std::size_t rowBytes;
    int pixelBytes;
    int rows;
    // The byte at (row, column), the filter byte being column 0.
    std::function<unsigned char(int, std::size_t, std::mt19937&)> byte;
};

unsigned char Flat(int /*y*/, std::size_t x, std::mt19937& /*random*/) {
    return x == 0 ? 0 : 0xf0;
}

unsigned char Noise(int /*y*/, std::size_t /*x*/, std::mt19937& random) {
    return static_cast<unsigned char>(random() >> 24);
}

// Lines of a wireframe: white, with black pixels on diagonals, on the
// pixel above's and the one beside it, and a few of another colour.
unsigned char Lines(int y, std::size_t x, std::mt19937& random) {
    if (x == 0) {
        return 0;
    }
    const std::size_t pixel = (x - 1) / 3;
    const bool line = (pixel + static_cast<std::size_t>(y)) % 37 == 0 ||
                      (pixel + 3 * static_cast<std::size_t>(y)) % 101 == 0 || pixel % 50 == 7;
    if (random() % 997 == 0) {
        return static_cast<unsigned char>(random());
    }
    return line ? 0 : 0xff;
}

const Rows kRows[] = {
    {"one colour", 1 + 3 * 800, 3, 600, Flat},
    {"noise over several blocks", 1 + 3 * 301, 3, 250, Noise},
    {"lines", 1 + 3 * 640, 3, 480, Lines},
    {"lines with alpha", 1 + 4 * 333, 4, 200, Lines},
    {"a single pixel", 4, 3, 1, Noise},
    {"one pixel wide", 4, 3, 3000, Lines},
    {"rows wider than the window", 1 + 3 * 12000, 3, 7, Lines},
    {"noise wider than the window", 1 + 4 * 9000, 4, 3, Noise},
    {"two bytes a row", 2, 1, 5000, Noise},
    {"rows of 256 bytes, the longest distance of one byte's code", 1 + 3 * 85, 3, 300, Lines},
    {"no rows", 1 + 3 * 10, 3, 0, Flat},
};

TEST(RowDeflater, ZlibInflatesTheRows) {
    for (const Rows& c : kRows) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(7);
        Bytes data;
        for (int y = 0; y < c.rows; ++y) {
            for (std::size_t x = 0; x < c.rowBytes; ++x) {
                data.push_back(c.byte(y, x, random));
            }
        }
        const Bytes stream = Deflated(data, c.rowBytes, c.pixelBytes);
        std::string error;
        const Bytes back = Inflated(stream, data.size(), error);
        EXPECT_EQ(error, "");
        ASSERT_EQ(back.size(), data.size());
        EXPECT_TRUE(back == data);
    }
}

// A stream made in two parts, the second following the first's last rows,
// is one stream of all the rows.
TEST(RowDeflater, PartsJoinInOneStream) {
    for (const Rows& c : kRows) {
        if (c.rows < 4) {
            continue;
        }
        SCOPED_TRACE(c.name);
        std::mt19937 random(11);
        Bytes data;
        for (int y = 0; y < c.rows; ++y) {
            for (std::size_t x = 0; x < c.rowBytes; ++x) {
                data.push_back(c.byte(y, x, random));
            }
        }
        const std::size_t split = c.rowBytes * static_cast<std::size_t>(c.rows / 2);
        RowDeflater first(c.rowBytes, c.pixelBytes);
        RowDeflater second(c.rowBytes, c.pixelBytes, false);
        second.Follow(data.data() + split - 2 * c.rowBytes, 2 * c.rowBytes);
        for (std::size_t at = 0; at < data.size(); at += c.rowBytes) {
            RowDeflater& part = at < split ? first : second;
            std::memcpy(part.NextRow(), data.data() + at, c.rowBytes);
            part.AddRow();
        }
        first.EndPart(false);
        second.EndPart(true);
        Bytes stream = first.Bytes();
        stream.insert(stream.end(), second.Bytes().begin(), second.Bytes().end());
        const auto check = static_cast<std::uint32_t>(adler32_combine(
            first.Check(), second.Check(), static_cast<z_off_t>(data.size() - split)));
        for (int shift = 24; shift >= 0; shift -= 8) {
            stream.push_back(static_cast<unsigned char>(check >> shift));
        }
        std::string error;
        EXPECT_TRUE(Inflated(stream, data.size(), error) == data);
        EXPECT_EQ(error, "");
    }
}

// Frequencies that would make a tree as deep as there are symbols.
std::vector<std::uint32_t> Fibonacci(int count) {
    std::vector<std::uint32_t> freq(static_cast<std::size_t>(count));
    std::uint32_t a = 1;
    std::uint32_t b = 1;
    for (std::uint32_t& f : freq) {
        f = a;
        const std::uint32_t next = a + b;
        a = b;
        b = next;
    }
    return freq;
}

// The sum of 2^-length over the used symbols in units of 2^-limit: exactly
// 2^limit for a complete code.
std::uint64_t Kraft(const std::uint8_t* lengths, int count, int limit) {
    std::uint64_t sum = 0;
    for (int s = 0; s < count; ++s) {
        if (lengths[s] != 0) {
            sum += std::uint64_t{1} << (limit - lengths[s]);
        }
    }
    return sum;
}

TEST(HuffmanCode, LengthsAreCompleteAndWithinTheLimit) {
    struct Case {
        std::vector<std::uint32_t> freq;
        int limit;
    };
    std::vector<std::uint32_t> sparse(286, 0);
    sparse[3] = 100000;
    sparse[256] = 1;
    sparse[285] = 7;
    const Case cases[] = {
        {Fibonacci(30), 15}, {Fibonacci(19), 7}, {std::vector<std::uint32_t>(286, 5), 15},
        {sparse, 15},        {{0, 0, 9, 0}, 15}, {{0, 0, 0, 0}, 7},
    };
    for (const Case& c : cases) {
        const int count = static_cast<int>(c.freq.size());
        std::uint8_t lengths[HuffmanCode::kMaxSymbols];
        HuffmanCode::Lengths(c.freq.data(), count, c.limit, lengths);
        EXPECT_EQ(Kraft(lengths, count, c.limit), std::uint64_t{1} << c.limit) << count;
        for (int s = 0; s < count; ++s) {
            EXPECT_LE(lengths[s], c.limit);
            if (c.freq[static_cast<std::size_t>(s)] != 0) {
                EXPECT_GT(lengths[s], 0) << s;
            }
        }
    }
}

// Canonical codes: shorter codes first, and within a length in the order of
// the symbols; no code is the beginning of another.
TEST(HuffmanCode, CodesArePrefixFree) {
    const std::vector<std::uint32_t> freq = Fibonacci(30);
    std::uint8_t lengths[HuffmanCode::kMaxSymbols];
    std::uint16_t codes[HuffmanCode::kMaxSymbols];
    HuffmanCode::Lengths(freq.data(), 30, 15, lengths);
    HuffmanCode::Codes(lengths, 30, codes);
    const auto reversed = [](unsigned code, int length) {
        unsigned r = 0;
        for (int b = 0; b < length; ++b) {
            r = (r << 1) | ((code >> b) & 1u);
        }
        return r;
    };
    for (int a = 0; a < 30; ++a) {
        for (int b = 0; b < 30; ++b) {
            if (a == b || lengths[a] > lengths[b]) {
                continue;
            }
            const unsigned prefix = reversed(codes[b], lengths[b]) >> (lengths[b] - lengths[a]);
            EXPECT_NE(prefix, reversed(codes[a], lengths[a])) << a << " " << b;
        }
    }
}

} // namespace
