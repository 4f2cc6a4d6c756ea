#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CString.h"

#include <cstdint>
#include <sys/types.h>

// A file opened for reading, and nothing else. Open refuses whatever is not a
// regular file (a directory, a FIFO, a device) before reading a byte, and it
// opens without blocking, so a FIFO with no writer or a terminal never hangs it.
class CFile {
public:
    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();

    // False when the file cannot be opened; reason then says why in words
    // ("No such file or directory", "it is a directory"). path is a CString
    // made by CString::FromUtf8 from the file system's bytes.
    bool Open(const CString& path, CString& reason);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // The size in bytes, as the file system reports it now. A failure throws a
    // new CArchiveException.
    virtual std::uint64_t GetLength() const;

    // Up to count bytes from the current position; 0 at the end of the file. A
    // failure throws a new CArchiveException(genericException) whose reason
    // names the offset of the byte that could not be read ("read error at byte 42").
    virtual UINT Read(void* buffer, UINT count);

    std::uint64_t GetPosition() const { return m_position; }

    // True when both names lead, links followed, to one existing file: the
    // same device and inode, as hard links and other paths to it give.
    static bool IsSameFile(const CString& a, const CString& b);

    // An errno value in words ("No such file or directory").
    static CString ErrorText(int error);
    // Empty when a file of mode (a stat's st_mode) is a regular file, else why
    // it is refused ("it is a directory", "it is not a regular file").
    static CString KindRefusal(mode_t mode);

protected:
    // The exception that Read throws for a failure at the current position.
    [[noreturn]] void ThrowReadError() const;

private:
    int m_fd = -1;
    std::uint64_t m_position = 0;
};
