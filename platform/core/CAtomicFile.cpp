#include "platform/core/CAtomicFile.h"

#include "platform/core/CFile.h"
#include "platform/core/TemporaryFileNames.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

    const std::size_t slash = target.path.rfind('/');
    const std::string folder = slash == std::string::npos
                                   ? std::string(".")
                                   : target.path.substr(0, slash == 0 ? 1 : slash);
    m_target = target.path;
    if (!MakeTemporary(folder)) {
        reason = m_error;
        m_error.Empty();
        m_target.clear();
        return false;
    }
    if (target.exists) {
        // Best effort: a user may replace a file of another's in a folder of
        // their own, and it then becomes theirs.
        if (target.st.st_uid != ::geteuid() || target.st.st_gid != ::getegid()) {
            if (::fchown(m_fd, target.st.st_uid, target.st.st_gid) != 0) {
                (void)::fchown(m_fd, static_cast<uid_t>(-1), target.st.st_gid);
            }
        }
        if (::fchmod(m_fd, target.st.st_mode & 0777) != 0) {
            reason = CFile::ErrorText(errno);
            Abort();
            return false;
        }
    }
    reason.Empty();
    return true;
}

bool CAtomicFile::MakeTemporary(const std::string& folder) {
    // Unnamed, the file vanishes with the process however it ends, even by
    // SIGKILL or a file-size limit; it is named only to be renamed.
    m_fd = m_calls->OpenUnnamed(folder, 0666);
    if (m_fd >= 0) {
        return true;
    }
    int error = EEXIST;
    for (int attempt = 0; m_fd < 0 && error == EEXIST && attempt < 100; ++attempt) {
        std::string name = HiddenName();
        m_fd = m_calls->OpenNew(name, 0666);
        error = errno;
        if (m_fd >= 0) {
            Named(std::move(name));
        }
    }
    return m_fd >= 0 || Fail(error);
}

bool CAtomicFile::NameTemporary() {
    int error = EEXIST;
    for (int attempt = 0; error == EEXIST && attempt < 100; ++attempt) {
        std::string name = HiddenName();
        if (m_calls->LinkUnnamed(m_fd, name) == 0) {
            Named(std::move(name));
            return true;
        }
        error = errno;
    }
    return Fail(error);
}

std::string CAtomicFile::HiddenName() const {
    // ".name.XXXXXX" beside the target: hidden, and short enough for the
    // folder whatever the length of the name.
    const std::size_t slash = m_target.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    constexpr std::size_t kNameMax = 255;
    return m_target.substr(0, start) + "." + m_target.substr(start, kNameMax - 8) + "." +
           RandomSuffix();
}

void CAtomicFile::Named(std::string name) {
    m_temporary = std::move(name);
    m_namePlace = TemporaryFileNames::Add(m_temporary);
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
        const ssize_t n = m_calls->Write(m_fd, next, count < SSIZE_MAX ? count : SSIZE_MAX);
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
    // On the disk before it takes the target's place: a crash after the
    // rename must not leave an empty file where the old one was.
    if (m_error.IsEmpty() && m_calls->Sync(m_fd) != 0) {
        Fail(errno);
    }
    if (m_error.IsEmpty() && m_temporary.empty()) {
        (void)NameTemporary();
    }
    if (m_fd >= 0) {
        // After a successful fsync an interrupted close has lost nothing.
        const int closed = m_calls->Close(m_fd);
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
    if (m_error.IsEmpty() && m_calls->Rename(m_temporary, m_target) != 0) {
        Fail(errno);
    }
    if (!m_error.IsEmpty()) {
        Abort();
        return false;
    }
    m_temporary.clear();
    TemporaryFileNames::Remove(m_namePlace);
    m_namePlace = -1;
    SyncFolder();
    return true;
}

void CAtomicFile::SyncFolder() const {
    // The new name lasts a crash once its folder is on the disk too; the
    // file is complete whether or not this succeeds.
    const std::size_t slash = m_target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : m_target.substr(0, slash + 1);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

void CAtomicFile::Abort() {
    if (m_fd >= 0) {
        m_calls->Close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        m_calls->Unlink(m_temporary);
        m_temporary.clear();
    }
    TemporaryFileNames::Remove(m_namePlace);
    m_namePlace = -1;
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
