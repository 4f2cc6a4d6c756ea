#pragma once

#include "platform/draw/PixelRows.h"
#include "platform/draw/RowDeflater.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

// The zlib stream of a picture's pixels as a PNG keeps them: each row filter
// 0 (none), then R G B, or R G B A, of each word. In a picture large enough,
// the lower half is deflated on a thread of its own while this one deflates
// the upper half, the two parts joined in one stream.
class PngPixelStream {
public:
    // picture must outlive the stream.
    explicit PngPixelStream(const PixelRows& picture);
    ~PngPixelStream();
    PngPixelStream(const PngPixelStream&) = delete;
    PngPixelStream& operator=(const PngPixelStream&) = delete;

    // Deflates the next row of this thread's part; false once there is none.
    bool AddRow();
    // Ends the stream, the other thread's part and the check value included.
    void Finish();

    // The stream's bytes made so far and not yet taken.
    const std::vector<unsigned char>& Bytes() const { return m_upper.Bytes(); }
    void TakeBytes() { m_upper.TakeBytes(); }

    // A row as the file keeps it, 1 + width * (alpha ? 4 : 3) bytes.
    static void PutRow(const std::uint32_t* words, int width, bool alpha, unsigned char* out);

private:
    void DeflateLower();
    void DeflateLowerRows();

    const PixelRows& m_picture;
    std::size_t m_rowBytes;
    int m_split;
    int m_next = 0;
    RowDeflater m_upper;
    std::vector<unsigned char> m_lowerBytes;
    std::uint32_t m_lowerCheck = 1;
    std::exception_ptr m_lowerFailure;
    std::thread m_lower;
};
