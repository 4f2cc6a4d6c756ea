/*
 * Serves bytes from the window between m_next and m_end, which is the whole string for a memory
 * archive and one buffer of data for a file. ReadSlow copies from the window and calls Fill when
 * it is empty.
 */
#include "platform/core/CArchive.h"

#include "platform/core/CArchiveException.h"
#include "platform/core/CFile.h"

#include <algorithm>
#include <cstring>

// A size of 0 becomes 1, since Fill takes a read of no bytes for the end of the file.
CArchive::CArchive(CFile* file, Mode mode, UINT bufferSize)
    : m_mode(mode), m_file(file), m_bufferSize(bufferSize == 0 ? 1 : bufferSize) {
    if (m_mode == load) {
        m_buffer = std::make_unique<BYTE[]>(m_bufferSize);
        m_next = m_end = m_buffer.get();
    }
    m_atEnd = m_file == nullptr;
}

// m_atEnd starts true so that Fill never reaches the null m_file.
CArchive::CArchive(std::string_view bytes, Mode mode) : m_mode(mode), m_atEnd(true) {
    if (m_mode == load) {
        m_next = reinterpret_cast<const BYTE*>(bytes.data());
        m_end = m_next + bytes.size();
    }
}

CArchive::~CArchive() = default;

UINT CArchive::ReadSlow(void* buffer, UINT count) {
    if (m_mode != load) {
        throw new CArchiveException(CArchiveException::writeOnly,
                                    L"the archive is open for storing");
    }
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    // With 4 bytes left, a request for 10 copies 4, refills, then copies up to 6 more.
    while (done < count) {
        if (m_next == m_end && !Fill()) {
            break;
        }
        const auto available = static_cast<std::size_t>(m_end - m_next);
        const std::size_t n = std::min<std::size_t>(available, count - done);
        std::memcpy(out + done, m_next, n);
        m_next += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

bool CArchive::Fill() {
    if (m_atEnd) {
        return false;
    }
    const UINT n = m_file->Read(m_buffer.get(), m_bufferSize);
    m_next = m_buffer.get();
    m_end = m_next + n;
    if (n == 0) {
        m_atEnd = true;
    }
    return n != 0;
}
