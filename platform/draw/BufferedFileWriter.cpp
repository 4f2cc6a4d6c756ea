/*
 * Gathers small pieces in a fixed buffer and passes them to the atomic file when the next one does
 * not fit, or on Flush.
 */
#include "platform/draw/BufferedFileWriter.h"

#include "platform/core/CAtomicFile.h"

#include <cstring>

BufferedFileWriter::BufferedFileWriter(CAtomicFile& file) : m_file(file), m_buffer(Capacity) {}

void BufferedFileWriter::Put(const void* data, std::size_t count) {
    if (count > Capacity - m_used) {
        Flush();
        // Too big to gather: it goes straight out, after the flushed bytes, so the order holds.
        if (count >= Capacity) {
            (void)m_file.Write(data, count);
            return;
        }
    }
    std::memcpy(m_buffer.data() + m_used, data, count);
    m_used += count;
}

unsigned char* BufferedFileWriter::Room(std::size_t count) {
    if (count > Capacity - m_used) {
        Flush();
    }
    return m_buffer.data() + m_used;
}

bool BufferedFileWriter::Flush() {
    if (m_used > 0) {
        (void)m_file.Write(m_buffer.data(), m_used);
        // Emptied even after a failure, so Room has space again.
        m_used = 0;
    }
    return !Failed();
}

bool BufferedFileWriter::Failed() const {
    return !m_file.GetError().IsEmpty();
}
