/*
 * Passes each file operation to the system call behind it, leaving the result and errno for the
 * caller. The work beyond that lies in unnamed files: OpenUnnamed hands one out only if its /proc
 * link can be reached, and LinkUnnamed later names it through that link.
 */
#include "platform/core/FileSystemCalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// An open file of this process by the name that links it: the link in /proc
// works for every user, an empty path only with CAP_DAC_READ_SEARCH.
void ProcName(int fd, char (&name)[32]) {
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", fd);
}

} // namespace

const FileSystemCalls& FileSystemCalls::Direct() {
    static const FileSystemCalls calls;
    return calls;
}

int FileSystemCalls::OpenUnnamed(const std::string& folder, mode_t mode) const {
    int fd = -1;
    do {
        fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return -1;
    }
    char name[32];
    ProcName(fd, name);
    // Without /proc the file might never get a name, so this fails now, before data is written to
    // it.
    if (::access(name, F_OK) != 0) {
        ::close(fd);
        // Set after close, which may change errno itself.
        errno = EOPNOTSUPP;
        return -1;
    }
    return fd;
}

int FileSystemCalls::OpenNew(const std::string& path, mode_t mode) const {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t FileSystemCalls::Write(int fd, const void* data, std::size_t count) const {
    return ::write(fd, data, count);
}

int FileSystemCalls::Sync(int fd) const {
    return ::fsync(fd);
}

int FileSystemCalls::Close(int fd) const {
    return ::close(fd);
}

int FileSystemCalls::LinkUnnamed(int fd, const std::string& path) const {
    char name[32];
    ProcName(fd, name);
    // The /proc entry is a symbolic link; without AT_SYMLINK_FOLLOW the call would try to link
    // that entry, not the file.
    if (::linkat(AT_FDCWD, name, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    const int error = errno;
    // A taken name is final. Otherwise the descriptor itself is tried, and if that fails too, the
    // first error is the one reported.
    if (error == EEXIST || ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

int FileSystemCalls::Rename(const std::string& from, const std::string& to) const {
    return ::rename(from.c_str(), to.c_str());
}

int FileSystemCalls::Unlink(const std::string& path) const {
    return ::unlink(path.c_str());
}
