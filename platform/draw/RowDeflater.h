#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A zlib stream (RFC 1950, deflate of RFC 1951) of a picture's rows, made
// for the program's pictures: long runs of one colour, lines that continue
// from one row to the next. Each position is matched only against the pixel
// before it, the pixel above, the two beside that one and the pixel two rows
// up, the longest run taken, which finds nearly everything a general search
// would in such pictures at a small part of its cost. Blocks of dynamic
// codes. The rows come in one at a time and the bytes come out as they are
// made; memory stays a few rows and a block's symbols whatever the picture.
class RowDeflater {
public:
    // Rows of rowBytes bytes each, of pixels of pixelBytes (1 to 8) bytes.
    // A part that continues a stream begun elsewhere (first false) leaves out
    // zlib's header.
    RowDeflater(std::size_t rowBytes, int pixelBytes, bool first = true);

    // The rows just before this part's, which an earlier part of the stream
    // holds: matched against, not sent again. At most two rows.
    void Follow(const unsigned char* rows, std::size_t count);

    // Room for the next row's rowBytes bytes, valid until AddRow.
    unsigned char* NextRow() { return m_window.data() + m_history + m_pending; }
    // The row written at NextRow joins the stream.
    void AddRow();
    // The last block and the check value: the stream is whole.
    void Finish();
    // The rows so far as blocks that end on a whole byte, the last one marked
    // as the stream's last when last is true; no check value, which is the
    // whole stream's (Check of each part, combined by zlib's adler32_combine).
    void EndPart(bool last);
    // The Adler-32 of the rows added.
    std::uint32_t Check() const { return m_adler; }

    // The bytes made so far and not yet taken.
    const std::vector<unsigned char>& Bytes() const { return m_out; }
    void TakeBytes() { m_out.clear(); }
    // Bytes made elsewhere that follow in the stream: the parts after this
    // one and the check value.
    void Append(const std::vector<unsigned char>& bytes) {
        m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    }

    // A run of a block's code lengths as the block's header sends it.
    struct LengthRun;

private:
    struct Symbol {
        std::uint16_t value;    // a literal byte, or the length of a match
        std::uint16_t distance; // 0 for a literal
    };

    void MatchPending();
    std::size_t LongestMatch(std::size_t at, std::size_t end, std::uint16_t& distance) const;
    void WriteBlock(bool last);
    void WriteHeader(bool last, int lengthCount, int distanceCount, const LengthRun* runs,
                     int runCount);
    void Put(std::uint32_t bits, int count);
    void FlushBits();

    std::size_t m_rowBytes;
    std::size_t m_candidates[5] = {};
    int m_candidateCount = 0;
    // Earlier rows still matched against, then the rows not yet matched.
    std::vector<unsigned char> m_window;
    std::size_t m_history = 0;
    std::size_t m_pending = 0;
    std::size_t m_capacity = 0;
    std::vector<Symbol> m_symbols;
    std::uint32_t m_adler = 1;
    std::vector<unsigned char> m_out;
    std::uint64_t m_bits = 0;
    int m_bitCount = 0;
};
