#include "platform/core/CAtomicFile.h"

#include "platform/core/CFile.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where a write to a name lands, and what is there now.
struct Target {
    std::string path;
    bool exists = false;
    struct stat st {};
    CString refusal; // the kind of file forbids the write
    int error = 0;   // looking failed
};

Target Resolve(const std::string& name) {
    Target t;
    if (name.empty() || name.back() == '/') {
        t.refusal = L"it names a directory";
        return t;
    }
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            t.path = name;
        } else {
            t.error = errno;
        }
        return t;
    }
    t.path = name;
    if (S_ISLNK(st.st_mode)) {
        char* real = ::realpath(name.c_str(), nullptr);
        if (real == nullptr) {
            if (errno == ENOENT) {
                t.refusal = L"it is a symbolic link to a file that does not exist";
            } else {
                t.error = errno;
            }
            return t;
        }
        t.path = real;
        std::free(real);
        if (::stat(t.path.c_str(), &st) != 0) {
            t.error = errno;
            return t;
        }
    }
    t.refusal = CFile::KindRefusal(st.st_mode);
    t.exists = true;
    t.st = st;
    return t;
}

// Six letters or digits, new for every call.
std::string RandomSuffix() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        static std::uint64_t counter = 0;
        bits = static_cast<std::uint64_t>(std::time(nullptr)) * 6364136223846793005u +
               static_cast<std::uint64_t>(::getpid()) * 1442695040888963407u + ++counter;
    }
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix.push_back(letters[bits % 62]);
        bits /= 62;
    }
    return suffix;
}

} // namespace

CAtomicFile::~CAtomicFile() {
    Abort();
}

CString CAtomicFile::RefusalOf(const CString& path) {
    return Resolve(path.ToFileName()).refusal;
}

bool CAtomicFile::Open(const CString& path, CString& reason) {
    Abort();
    m_error.Empty();
    const Target target = Resolve(path.ToFileName());
    if (!target.refusal.IsEmpty() || target.error != 0) {
        reason = target.error != 0 ? CFile::ErrorText(target.error) : target.refusal;
        return false;
    }
    // Renaming over a file needs only the folder's permission: a file the user
    // may not write is refused as cp refuses it. The effective ids and
    // capabilities decide, so root writes what cp lets root write.
    if (target.exists && ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0 &&
        errno != ENOENT) {
        reason = CFile::ErrorText(errno);
        return false;
    }

    // ".name.XXXXXX" beside the target: hidden while it is written, and short
    // enough for the folder whatever the length of the name.
    const std::size_t slash = target.path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target.path : target.path.substr(slash + 1);
    constexpr std::size_t kNameMax = 255;
    base = base.substr(0, kNameMax - 8);

    int fd = -1;
    std::string temporary;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder + "." + base + "." + RandomSuffix();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST && errno != EINTR) {
            break;
        }
    }
    if (fd < 0) {
        reason = CFile::ErrorText(errno);
        return false;
    }
    if (target.exists) {
        // Best effort: a user may replace a file of another's in a folder of
        // their own, and it then becomes theirs.
        if (target.st.st_uid != ::geteuid() || target.st.st_gid != ::getegid()) {
            if (::fchown(fd, target.st.st_uid, target.st.st_gid) != 0) {
                (void)::fchown(fd, static_cast<uid_t>(-1), target.st.st_gid);
            }
        }
        if (::fchmod(fd, target.st.st_mode & 0777) != 0) {
            reason = CFile::ErrorText(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
    }
    m_fd = fd;
    m_target = target.path;
    m_temporary = temporary;
    reason.Empty();
    return true;
}

bool CAtomicFile::Write(const void* data, std::size_t count) {
    if (!m_error.IsEmpty()) {
        return false;
    }
    if (m_fd < 0) {
        return Fail(L"the file is not open");
    }
    const auto* next = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t n = ::write(m_fd, next, count < SSIZE_MAX ? count : SSIZE_MAX);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Fail(errno);
        }
        if (n == 0) {
            return Fail(EIO);
        }
        next += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

bool CAtomicFile::Commit() {
    if (m_fd < 0 && m_error.IsEmpty()) {
        return Fail(L"the file is not open");
    }
    if (m_error.IsEmpty() && ::fsync(m_fd) != 0) {
        Fail(errno);
    }
    if (m_fd >= 0) {
        // After a successful fsync an interrupted close has lost nothing.
        const int closed = ::close(m_fd);
        m_fd = -1;
        if (closed != 0 && errno != EINTR) {
            Fail(errno);
        }
    }
    if (m_error.IsEmpty()) {
        // The name may have been taken by something else while the bytes were
        // written; a device put there stays.
        struct stat st {};
        if (::lstat(m_target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            Fail(CFile::KindRefusal(st.st_mode));
        }
    }
    if (m_error.IsEmpty() && ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        Fail(errno);
    }
    if (!m_error.IsEmpty()) {
        Abort();
        return false;
    }
    m_temporary.clear();
    // The new name lasts a crash once its folder is on the disk too; the
    // file is complete whether or not this succeeds.
    const std::size_t slash = m_target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : m_target.substr(0, slash + 1);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

void CAtomicFile::Abort() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

bool CAtomicFile::Fail(int error) {
    return Fail(CFile::ErrorText(error));
}

bool CAtomicFile::Fail(const CString& reason) {
    if (m_error.IsEmpty()) {
        m_error = reason;
    }
    return false;
}
