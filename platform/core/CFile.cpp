/*
 * Reads regular files through a POSIX descriptor. Open reports failure by its return value and a
 * reason, while GetLength and Read throw a CArchiveException that the catcher must Delete. Open
 * must succeed before either is called, and the destructor closes the descriptor.
 */
#include "platform/core/CFile.h"

#include "platform/core/CArchiveException.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

CFile::~CFile() {
    Close();
}

bool CFile::Open(const CString& path, CString& reason) {
    Close();
    m_position = 0;
    const std::string name = path.ToFileName();

    // A first look by name keeps devices from being opened at all (opening some
    // has side effects); the second look, on the open descriptor, closes the
    // window in which the name could have been replaced.
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) {
        reason = ErrorText(errno);
        return false;
    }
    if (CString refusal = KindRefusal(st.st_mode); !refusal.IsEmpty()) {
        reason = refusal;
        return false;
    }

    int fd = -1;
    do {
        // If a FIFO took the name after the first look, O_NONBLOCK keeps open from waiting for a
        // writer, and the fstat check then refuses it.
        fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        reason = ErrorText(errno);
        return false;
    }
    if (::fstat(fd, &st) != 0) {
        reason = ErrorText(errno);
        ::close(fd);
        return false;
    }
    if (CString refusal = KindRefusal(st.st_mode); !refusal.IsEmpty()) {
        reason = refusal;
        ::close(fd);
        return false;
    }
    // Stored only once every check has passed, so a failed Open leaves the object closed.
    m_fd = fd;
    reason.Empty();
    return true;
}

bool CFile::IsSameFile(const CString& a, const CString& b) {
    struct stat sa {};
    struct stat sb {};
    // Device and inode together identify a file, so two names joined by a link compare equal. When
    // either stat fails the answer is false, even for identical paths.
    return ::stat(a.ToFileName().c_str(), &sa) == 0 && ::stat(b.ToFileName().c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

CString CFile::ErrorText(int error) {
    return CString::FromUtf8(std::error_code(error, std::generic_category()).message());
}

CString CFile::KindRefusal(mode_t mode) {
    // An empty result means the kind is accepted; callers test it with IsEmpty.
    if (S_ISREG(mode)) {
        return {};
    }
    if (S_ISDIR(mode)) {
        return L"it is a directory";
    }
    return L"it is not a regular file";
}

void CFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

std::uint64_t CFile::GetLength() const {
    struct stat st {};
    if (m_fd < 0) {
        throw new CArchiveException(CArchiveException::genericException, L"the file is not open");
    }
    if (::fstat(m_fd, &st) != 0) {
        throw new CArchiveException(CArchiveException::genericException, ErrorText(errno));
    }
    return st.st_size < 0 ? 0 : static_cast<std::uint64_t>(st.st_size);
}

UINT CFile::Read(void* buffer, UINT count) {
    if (count == 0) {
        return 0;
    }
    if (m_fd < 0) {
        ThrowReadError();
    }
    ssize_t n = -1;
    do {
        // May deliver fewer bytes than asked, and 0 at the end of the file, so a caller needing
        // count bytes has to loop.
        n = ::read(m_fd, buffer, count);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        ThrowReadError();
    }
    // Kept for the error text: if 4096 bytes have been read and the next read fails, the message
    // says "read error at byte 4096".
    m_position += static_cast<std::uint64_t>(n);
    return static_cast<UINT>(n);
}

void CFile::ThrowReadError() const {
    throw new CArchiveException(
        CArchiveException::genericException,
        CString::FromUtf8("read error at byte " + std::to_string(m_position)));
}
