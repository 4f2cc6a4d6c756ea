/*
 * Turns rows of pixels into a zlib stream, trying a few fixed distances at each position instead
 * of searching. The caller fills NextRow and calls AddRow; once no further row fits, MatchPending
 * turns the gathered bytes into literals and matches, and WriteBlock codes them when enough
 * symbols have piled up. Finish or EndPart has to come last, because rows, symbols and up to 31
 * bits may still be waiting in memory. Follow, where a part continues another, goes before the
 * first row.
 */
#include "platform/draw/RowDeflater.h"

#include "platform/draw/HuffmanCode.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr std::size_t kWindow = 32768;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
// Rows gathered before they are matched, and symbols before a block is
// written: enough that a block's code tables cost little beside it.
constexpr std::size_t kPendingBytes = 64 * 1024;
constexpr std::size_t kBlockSymbols = 1 << 16;

constexpr int kLengthSymbols = 286;
constexpr int kDistanceSymbols = 30;
constexpr int kEndOfBlock = 256;

// A length is sent as its code's base plus extra bits: 20 has code 12, base 19, and sends 1 in two
// bits.
constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The length code (0 .. 28, of symbol 257 + code) of every match length.
constexpr std::array<std::uint8_t, kMaxMatch + 1> kLengthCode = [] {
    std::array<std::uint8_t, kMaxMatch + 1> codes{};
    int code = 0;
    for (int length = 3; length <= 258; ++length) {
        // Stopping at 28 keeps code + 1 inside the table. Length 258 gets code 28, which has no
        // extra bits, while 257 stays in code 27 with 30 as its extra.
        while (code < 28 && kLengthBase[code + 1] <= length) {
            ++code;
        }
        codes[static_cast<std::size_t>(length)] = static_cast<std::uint8_t>(code);
    }
    return codes;
}();

// The distance code of distance - 1 below 256, then of (distance - 1) >> 7.
constexpr std::array<std::uint8_t, 512> kDistanceCode = [] {
    std::array<std::uint8_t, 512> codes{};
    for (int d = 1; d <= 32768; ++d) {
        int code = 29;
        while (kDistanceBase[code] > d) {
            --code;
        }
        // Above 256 each code covers whole groups of 128 distances, so one entry per group is
        // enough. Distance 300 gives 256 + (299 >> 7) = 258, which holds code 16 (257 .. 384);
        // 32768 gives the last entry, 511.
        const int index = d <= 256 ? d - 1 : 256 + ((d - 1) >> 7);
        codes[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(code);
    }
    return codes;
}();

int DistanceCode(int distance) {
    return kDistanceCode[static_cast<std::size_t>(distance <= 256 ? distance - 1
                                                                  : 256 + ((distance - 1) >> 7))];
}

// How far the bytes at a and b agree, up to limit, eight at a time.
std::size_t Agreement(const unsigned char* a, const unsigned char* b, std::size_t limit) {
    std::size_t n = 0;
    while (n + 8 <= limit) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) {
            // The first differing byte in memory is the lowest of the word on little endian and
            // the highest on big endian. If bytes 0 and 1 agree and byte 2 differs, 16 to 23 zero
            // bits come first, and >> 3 makes that 2.
            if constexpr (std::endian::native == std::endian::little) {
                return n + static_cast<std::size_t>(std::countr_zero(x ^ y) >> 3);
            } else {
                return n + static_cast<std::size_t>(std::countl_zero(x ^ y) >> 3);
            }
        }
        n += 8;
    }
    while (n < limit && a[n] == b[n]) {
        ++n;
    }
    return n;
}

} // namespace

RowDeflater::RowDeflater(std::size_t rowBytes, int pixelBytes, bool first) : m_rowBytes(rowBytes) {
    const std::size_t pixel = static_cast<std::size_t>(pixelBytes);
    for (const std::size_t d :
         {pixel, rowBytes, rowBytes - pixel, rowBytes + pixel, 2 * rowBytes}) {
        // Narrow rows give useless distances. One pixel of 4 bytes per row yields 4, 4, 0, 8, 8,
        // of which 4 and 8 are kept; a row shorter than a pixel wraps rowBytes - pixel to a huge
        // value, which the window test drops.
        if (d >= 1 && d <= kWindow &&
            std::find(m_candidates, m_candidates + m_candidateCount, d) ==
                m_candidates + m_candidateCount) {
            m_candidates[m_candidateCount++] = d;
        }
    }
    const std::size_t rows =
        std::max<std::size_t>(1, kPendingBytes / std::max<std::size_t>(rowBytes, 1));
    // Whole rows, and at least one however long: rows of 3000 bytes give 21 rows, 63000 bytes. The
    // window adds two rows of history in front.
    m_capacity = rows * rowBytes;
    m_window.resize(2 * rowBytes + m_capacity);
    m_symbols.reserve(kBlockSymbols + kPendingBytes);
    m_out.reserve(kPendingBytes);
    if (first) {
        m_out.push_back(0x78); // deflate, a window of 32 KiB
        m_out.push_back(0x01); // the fastest kind, no dictionary; 0x7801 is a multiple of 31
    }
}

void RowDeflater::Follow(const unsigned char* rows, std::size_t count) {
    // count is in bytes. Only the last two rows are kept, as no candidate distance reaches further
    // back. They stay out of m_adler, which covers this part's own rows.
    const std::size_t kept = std::min(count, 2 * m_rowBytes);
    std::memcpy(m_window.data(), rows + count - kept, kept);
    m_history = kept;
}

void RowDeflater::AddRow() {
    // The check value is taken over the raw row while it still lies at its place in the window;
    // MatchPending below may move it.
    m_adler = static_cast<std::uint32_t>(
        adler32(m_adler, m_window.data() + m_history + m_pending, static_cast<uInt>(m_rowBytes)));
    m_pending += m_rowBytes;
    // Matching as soon as another row would not fit keeps NextRow's room inside the window.
    if (m_pending + m_rowBytes > m_capacity) {
        MatchPending();
    }
}

void RowDeflater::Finish() {
    EndPart(true);
    // The check value goes highest byte first, unlike the bits of the blocks. It follows on a
    // whole byte because EndPart has flushed, and it covers just the rows added to this object.
    for (int shift = 24; shift >= 0; shift -= 8) {
        m_out.push_back(static_cast<unsigned char>(m_adler >> shift));
    }
}

void RowDeflater::EndPart(bool last) {
    MatchPending();
    WriteBlock(last);
    if (!last) {
        // An empty stored block brings the stream to a whole byte.
        Put(0, 3);
        FlushBits();
        // The stored block's length, 0, and its complement, 0xffff, each low byte first.
        for (const unsigned char byte : {0x00, 0x00, 0xff, 0xff}) {
            m_out.push_back(byte);
        }
    }
    FlushBits();
}

std::size_t RowDeflater::LongestMatch(std::size_t at, std::size_t end,
                                      std::uint16_t& distance) const {
    // A match may be longer than its distance, since the bytes it repeats are already in the
    // window; it may not run past the pending rows.
    const std::size_t limit = std::min(kMaxMatch, end - at);
    std::size_t best = 0;
    for (int k = 0; k < m_candidateCount; ++k) {
        const std::size_t d = m_candidates[k];
        // This distance would reach before the first byte held.
        if (d > at) {
            continue;
        }
        const std::size_t n = Agreement(m_window.data() + at, m_window.data() + at - d, limit);
        // On a tie the earlier candidate stays, so the pixel before wins over the rows above.
        // distance is left alone when nothing agrees.
        if (n > best) {
            best = n;
            distance = static_cast<std::uint16_t>(d);
            if (n == limit) {
                break;
            }
        }
    }
    return best;
}

// The pending rows as literals and matches, then the last rows kept to be
// matched against.
void RowDeflater::MatchPending() {
    const std::size_t end = m_history + m_pending;
    std::size_t at = m_history;
    while (at < end) {
        std::uint16_t distance = 0;
        const std::size_t length = LongestMatch(at, end, distance);
        // With no history, a run of one 4-byte colour starts as four literals, as distance 4
        // reaches back far enough only from the fifth byte; matches of up to 258 bytes follow.
        if (length >= kMinMatch) {
            m_symbols.push_back({static_cast<std::uint16_t>(length), distance});
            at += length;
        } else {
            m_symbols.push_back({m_window[at], 0});
            ++at;
        }
    }
    // Tested once per batch, so a block can exceed kBlockSymbols by what the last batch added.
    if (m_symbols.size() >= kBlockSymbols) {
        WriteBlock(false);
    }
    const std::size_t keep = std::min(end, 2 * m_rowBytes);
    // The symbols carry all that WriteBlock needs, so older bytes can go. The two ranges overlap
    // when few rows were pending, hence memmove.
    std::memmove(m_window.data(), m_window.data() + end - keep, keep);
    m_history = keep;
    m_pending = 0;
}

// The code lengths of a block's two codes, run-length coded as the block's
// header sends them: symbols 0 .. 15 a length, 16 the last length 3 .. 6
// times more, 17 and 18 zeros 3 .. 10 and 11 .. 138 times.
struct RowDeflater::LengthRun {
    std::uint8_t symbol;
    // The repeat count less the smallest its symbol can send: 3 for 16 and 17, 11 for 18.
    std::uint8_t extra;
};

namespace {

using LengthRun = RowDeflater::LengthRun;

int RunsOf(const std::uint8_t* lengths, int count, LengthRun* runs) {
    int n = 0;
    for (int i = 0; i < count;) {
        const int value = lengths[i];
        int j = i;
        while (j < count && lengths[j] == value) {
            ++j;
        }
        int run = j - i;
        // 140 zeros become {18, 127} for 138 of them and two single zeros.
        if (value == 0) {
            for (; run >= 11; run -= std::min(run, 138)) {
                runs[n++] = {18, static_cast<std::uint8_t>(std::min(run, 138) - 11)};
            }
            if (run >= 3) {
                runs[n++] = {17, static_cast<std::uint8_t>(run - 3)};
                run = 0;
            }
        } else {
            runs[n++] = {static_cast<std::uint8_t>(value), 0};
            // The value itself goes first, since 16 repeats what precedes it. Nine 7s become 7,
            // then {16, 3} for six more, then two single 7s.
            for (--run; run >= 3; run -= std::min(run, 6)) {
                runs[n++] = {16, static_cast<std::uint8_t>(std::min(run, 6) - 3)};
            }
        }
        for (; run > 0; --run) {
            runs[n++] = {static_cast<std::uint8_t>(value), 0};
        }
        i = j;
    }
    return n;
}

} // namespace

void RowDeflater::WriteBlock(bool last) {
    std::uint32_t freq[kLengthSymbols + kDistanceSymbols] = {};
    std::uint32_t* distanceFreq = freq + kLengthSymbols;
    // A first pass counts the symbols, because the code tables have to stand in the stream before
    // the first coded symbol.
    for (const Symbol& s : m_symbols) {
        if (s.distance == 0) {
            ++freq[s.value];
        } else {
            ++freq[257 + kLengthCode[s.value]];
            ++distanceFreq[DistanceCode(s.distance)];
        }
    }
    // Every block ends with this symbol once, so it needs a code even when there are no other
    // symbols.
    freq[kEndOfBlock] = 1;
    std::uint8_t lengths[kLengthSymbols];
    std::uint8_t distanceLengths[kDistanceSymbols];
    HuffmanCode::Lengths(freq, kLengthSymbols, 15, lengths);
    HuffmanCode::Lengths(distanceFreq, kDistanceSymbols, 15, distanceLengths);
    std::uint16_t codes[kLengthSymbols];
    std::uint16_t distanceCodes[kDistanceSymbols];
    HuffmanCode::Codes(lengths, kLengthSymbols, codes);
    HuffmanCode::Codes(distanceLengths, kDistanceSymbols, distanceCodes);

    int lengthCount = kLengthSymbols;
    // Unused codes at the end are not sent, but the header stores the count less 257, so it cannot
    // go lower; likewise at least one distance length is sent.
    while (lengthCount > 257 && lengths[lengthCount - 1] == 0) {
        --lengthCount;
    }
    int distanceCount = kDistanceSymbols;
    while (distanceCount > 1 && distanceLengths[distanceCount - 1] == 0) {
        --distanceCount;
    }
    std::uint8_t both[kLengthSymbols + kDistanceSymbols];
    std::copy(lengths, lengths + lengthCount, both);
    std::copy(distanceLengths, distanceLengths + distanceCount, both + lengthCount);
    LengthRun runs[kLengthSymbols + kDistanceSymbols];
    // Both tables are coded as one sequence, so a run may cross from the first into the second.
    const int runCount = RunsOf(both, lengthCount + distanceCount, runs);
    WriteHeader(last, lengthCount, distanceCount, runs, runCount);

    for (const Symbol& s : m_symbols) {
        if (s.distance == 0) {
            Put(codes[s.value], lengths[s.value]);
            continue;
        }
        const int code = kLengthCode[s.value];
        Put(codes[257 + code], lengths[257 + code]);
        Put(static_cast<std::uint32_t>(s.value - kLengthBase[code]), kLengthExtra[code]);
        const int d = DistanceCode(s.distance);
        Put(distanceCodes[d], distanceLengths[d]);
        Put(static_cast<std::uint32_t>(s.distance - kDistanceBase[d]), kDistanceExtra[d]);
    }
    Put(codes[kEndOfBlock], lengths[kEndOfBlock]);
    m_symbols.clear();
}

void RowDeflater::WriteHeader(bool last, int lengthCount, int distanceCount, const LengthRun* runs,
                              int runCount) {
    // The order in which the code lengths' own code lengths are sent.
    static constexpr int kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                       11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::uint32_t freq[19] = {};
    for (int k = 0; k < runCount; ++k) {
        ++freq[runs[k].symbol];
    }
    std::uint8_t lengths[19];
    std::uint16_t codes[19];
    // At most 7 bits, as each of these lengths is sent in three.
    HuffmanCode::Lengths(freq, 19, 7, lengths);
    HuffmanCode::Codes(lengths, 19, codes);
    int sent = 19;
    while (sent > 4 && lengths[kOrder[sent - 1]] == 0) {
        --sent;
    }
    Put(last ? 1 : 0, 1);
    Put(2, 2); // dynamic codes
    Put(static_cast<std::uint32_t>(lengthCount - 257), 5);
    Put(static_cast<std::uint32_t>(distanceCount - 1), 5);
    Put(static_cast<std::uint32_t>(sent - 4), 4);
    for (int k = 0; k < sent; ++k) {
        Put(lengths[kOrder[k]], 3);
    }
    static constexpr int kRunExtra[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
    for (int k = 0; k < runCount; ++k) {
        const int symbol = runs[k].symbol;
        Put(codes[symbol], lengths[symbol]);
        Put(runs[k].extra, kRunExtra[symbol]);
    }
}

void RowDeflater::Put(std::uint32_t bits, int count) {
    // bits must have nothing set at or above count, or it would spoil what follows. Bits leave
    // lowest first, while deflate sends Huffman codes from their top bit, so those must arrive
    // already reversed.
    m_bits |= static_cast<std::uint64_t>(bits) << m_bitCount;
    m_bitCount += count;
    // At most 31 bits remain after a call, so the next value fits in the 64. With 30 waiting, 13
    // more make 43: four bytes go out and 11 bits stay.
    if (m_bitCount >= 32) {
        for (int k = 0; k < 4; ++k) {
            m_out.push_back(static_cast<unsigned char>(m_bits >> (8 * k)));
        }
        m_bits >>= 32;
        m_bitCount -= 32;
    }
}

void RowDeflater::FlushBits() {
    // Zero bits fill the last byte: 11 bits give two bytes, and the count ends at -5, which is why
    // it is reset below.
    for (; m_bitCount > 0; m_bitCount -= 8) {
        m_out.push_back(static_cast<unsigned char>(m_bits));
        m_bits >>= 8;
    }
    m_bits = 0;
    m_bitCount = 0;
}
