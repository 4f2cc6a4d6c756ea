#pragma once

#include <cstddef>
#include <vector>

class CAtomicFile;

// Bytes gathered into large writes of a CAtomicFile: the encoders hand over
// a few bytes at a time, and a system call for each would cost more than the
// encoding. A write that failed stops all later ones; the file keeps why.
class BufferedFileWriter {
public:
    // file must be open and outlive the writer.
    explicit BufferedFileWriter(CAtomicFile& file);
    BufferedFileWriter(const BufferedFileWriter&) = delete;
    BufferedFileWriter& operator=(const BufferedFileWriter&) = delete;

    void Put(const void* data, std::size_t count);
    // Room for count bytes at the end of the buffer (at most Capacity), to be
    // filled and then kept with Keep(count).
    unsigned char* Room(std::size_t count);
    void Keep(std::size_t count) { m_used += count; }
    // Writes what is gathered; false when this or an earlier write failed.
    bool Flush();
    // A write failed: nothing more reaches the file.
    bool Failed() const;

    static constexpr std::size_t Capacity = 64 * 1024;

private:
    CAtomicFile& m_file;
    std::vector<unsigned char> m_buffer;
    std::size_t m_used = 0;
};
