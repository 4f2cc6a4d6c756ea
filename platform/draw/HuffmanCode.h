#pragma once

#include <cstdint>

// The canonical prefix code of a deflate block (RFC 1951, 3.2.2) for symbols
// of known frequencies: the code lengths, no longer than a limit, and the
// codes, bit-reversed as the stream sends them first bit first.
class HuffmanCode {
public:
    static constexpr int kMaxSymbols = 288;

    // The lengths of a code for count symbols (at most kMaxSymbols) of
    // frequencies freq: 0 for a symbol that never comes, none longer than
    // limit. The code is always complete, of two symbols at least: with fewer
    // used, symbols 0 and 1 or the one used and a partner get length 1, as
    // decoders refuse a code that leaves room unused.
    static void Lengths(const std::uint32_t* freq, int count, int limit, std::uint8_t* lengths);

    // The codes of those lengths, each in its length's low bits, reversed.
    static void Codes(const std::uint8_t* lengths, int count, std::uint16_t* codes);
};
