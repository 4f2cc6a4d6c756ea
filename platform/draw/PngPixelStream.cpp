/*
 * Turns picture rows into one zlib stream, sharing the work with a second thread when the picture
 * is big enough. The constructor fixes the split row and starts the thread; the caller then calls
 * AddRow until it returns false, and Finish after that. Until Finish has joined the thread, the
 * lower part's bytes, check value and failure are touched by that thread alone, so no lock is
 * needed. Both sides lay out their rows with PutRow.
 */
#include "platform/draw/PngPixelStream.h"

#include <sched.h>
#include <zlib.h>

#include <bit>
#include <cstring>
#include <exception>
#include <system_error>

namespace {

// Below this many bytes of rows a thread costs more than it saves.
constexpr std::size_t kBytesForTwoParts = 256 * 1024;

int PixelBytes(const PixelRows& picture) {
    return picture.alpha ? 4 : 3;
}

std::size_t RowBytes(const PixelRows& picture) {
    // The 1 is the filter byte before the pixels: 100 pixels without alpha make 301 bytes.
    return 1 +
           static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(PixelBytes(picture));
}

// The cores this process may run on: a second part gains nothing on one.
int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return CPU_COUNT(&set);
    }
    // Reached when the affinity call fails; a result of 0, for unknown, leaves the picture in one
    // part.
    return static_cast<int>(std::thread::hardware_concurrency());
}

// The row where the lower part begins, or the height for one part.
int SplitOf(const PixelRows& picture) {
    // A height of 8 or more also ensures the two rows above the split that DeflateLowerRows reads.
    // 300 x 300 pixels without alpha are 901 * 300 = 270300 bytes, over 262144, so with two cores
    // the split is row 150.
    const bool two =
        picture.height >= 8 &&
        RowBytes(picture) * static_cast<std::size_t>(picture.height) >= kBytesForTwoParts &&
        UsableCores() >= 2;
    return two ? picture.height / 2 : picture.height;
}

} // namespace

PngPixelStream::PngPixelStream(const PixelRows& picture)
    : m_picture(picture), m_rowBytes(RowBytes(picture)), m_split(SplitOf(picture)),
      m_upper(m_rowBytes, PixelBytes(picture)) {
    // The thread uses the other members, so it starts only here, once they are all initialised.
    if (m_split < picture.height) {
        try {
            m_lower = std::thread(&PngPixelStream::DeflateLower, this);
        } catch (const std::system_error&) {
            // No thread to be had: one part, deflated here.
            m_split = picture.height;
        }
    }
}

PngPixelStream::~PngPixelStream() {
    // A stream may be dropped before Finish, and destroying a joinable std::thread ends the
    // program.
    if (m_lower.joinable()) {
        m_lower.join();
    }
}

// What the thread cannot do (memory) is thrown again where Finish waits.
void PngPixelStream::DeflateLower() {
    try {
        DeflateLowerRows();
    } catch (...) {
        // An exception leaving the thread's function would end the program, so it is kept for
        // Finish.
        m_lowerFailure = std::current_exception();
    }
}

void PngPixelStream::DeflateLowerRows() {
    RowDeflater lower(m_rowBytes, PixelBytes(m_picture), false);
    std::vector<unsigned char> before(2 * m_rowBytes);
    PutRow(m_picture.Row(m_split - 2), m_picture.width, m_picture.alpha, before.data());
    PutRow(m_picture.Row(m_split - 1), m_picture.width, m_picture.alpha,
           before.data() + m_rowBytes);
    lower.Follow(before.data(), before.size());
    for (int y = m_split; y < m_picture.height; ++y) {
        PutRow(m_picture.Row(y), m_picture.width, m_picture.alpha, lower.NextRow());
        lower.AddRow();
        m_lowerBytes.insert(m_lowerBytes.end(), lower.Bytes().begin(), lower.Bytes().end());
        lower.TakeBytes();
    }
    lower.EndPart(true);
    m_lowerBytes.insert(m_lowerBytes.end(), lower.Bytes().begin(), lower.Bytes().end());
    m_lowerCheck = lower.Check();
}

bool PngPixelStream::AddRow() {
    if (m_next >= m_split) {
        return false;
    }
    PutRow(m_picture.Row(m_next), m_picture.width, m_picture.alpha, m_upper.NextRow());
    m_upper.AddRow();
    ++m_next;
    return true;
}

void PngPixelStream::Finish() {
    if (!m_lower.joinable()) {
        m_upper.Finish();
        return;
    }
    // Ended before the wait, so that both threads work at once.
    m_upper.EndPart(false);
    m_lower.join();
    if (m_lowerFailure) {
        std::rethrow_exception(m_lowerFailure);
    }
    std::vector<unsigned char> tail = std::move(m_lowerBytes);
    const std::size_t lowerLength =
        m_rowBytes * static_cast<std::size_t>(m_picture.height - m_split);
    // The lower check covers its own rows only, so combining needs their uncompressed length; the
    // result is appended high byte first, as zlib's format requires.
    const std::uint32_t check = static_cast<std::uint32_t>(
        adler32_combine(m_upper.Check(), m_lowerCheck, static_cast<z_off_t>(lowerLength)));
    for (int shift = 24; shift >= 0; shift -= 8) {
        tail.push_back(static_cast<unsigned char>(check >> shift));
    }
    m_upper.Append(tail);
}

void PngPixelStream::PutRow(const std::uint32_t* words, int width, bool alpha, unsigned char* out) {
    *out++ = 0;
    if (alpha) {
        for (int x = 0; x < width; ++x, out += 4) {
            const std::uint32_t v = words[x];
            out[0] = static_cast<unsigned char>(v >> 16);
            out[1] = static_cast<unsigned char>(v >> 8);
            out[2] = static_cast<unsigned char>(v);
            out[3] = static_cast<unsigned char>(v >> 24);
        }
        return;
    }
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // R G B of 0xAARRGGBB is the low three bytes of 0xAABBGGRR: four bytes
        // stored for each pixel, the fourth overwritten by the next one.
        for (; x + 1 < width; ++x, out += 3) {
            // 0xFF112233 swaps to 0x332211FF and shifts to 0x00332211, stored as 11 22 33 00.
            const std::uint32_t v = __builtin_bswap32(words[x]) >> 8;
            std::memcpy(out, &v, 4);
        }
    }
    // The last pixel, whose fourth byte would fall past the row's end; on a big-endian machine,
    // the whole row.
    for (; x < width; ++x, out += 3) {
        const std::uint32_t v = words[x];
        out[0] = static_cast<unsigned char>(v >> 16);
        out[1] = static_cast<unsigned char>(v >> 8);
        out[2] = static_cast<unsigned char>(v);
    }
}
