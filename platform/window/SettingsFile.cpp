#include "platform/window/SettingsFile.h"

#include "platform/core/CAtomicFile.h"
#include "platform/core/CFile.h"

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

const wchar_t kNotRegular[] = L"is not a regular file";

// A private folder with a file of the given bytes, removed with it. Qt parses
// and writes its INI format only through a file: this one is the program's
// own, so Qt never opens the user's.
struct ScratchFolder {
    explicit ScratchFolder(const QByteArray& bytes) {
        QFile file(Path());
        valid = dir.isValid() && file.open(QIODevice::WriteOnly) &&
                file.write(bytes) == bytes.size() && file.flush();
    }
    QString Path() const { return dir.filePath(QStringLiteral("settings.conf")); }

    QTemporaryDir dir;
    bool valid = false;
};

// Qt's settings over a scratch file: the folder is made before them and
// removed after them.
class ScratchSettings : private ScratchFolder, public QSettings {
public:
    explicit ScratchSettings(const QByteArray& bytes = QByteArray())
        : ScratchFolder(bytes), QSettings(Path(), QSettings::IniFormat) {}

    bool IsValid() const { return valid; }
    // The file's bytes as Qt writes them.
    bool Bytes(QByteArray& bytes) {
        sync();
        QFile file(Path());
        if (status() != QSettings::NoError || !file.open(QIODevice::ReadOnly)) {
            return false;
        }
        bytes = file.readAll();
        return true;
    }
};

CString Shown(const std::string& path) {
    return L"The settings file \"" + CString::FromUtf8(path) + L"\" ";
}

// Reads the whole of a regular file of at most limit bytes from fd.
bool ReadAll(int fd, long long limit, QByteArray& bytes, CString& why) {
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            why = L"cannot be read (" + CFile::ErrorText(errno) + L")";
            return false;
        }
        if (n == 0) {
            return true;
        }
        bytes.append(buffer, n);
        if (bytes.size() > limit) {
            why = L"is larger than 1 MiB";
            return false;
        }
    }
}

} // namespace

SettingsFile::SettingsFile(std::string path) : m_path(std::move(path)) {}

SettingsFile::~SettingsFile() = default;

bool SettingsFile::Read(Values& values, CString& why) const {
    values.clear();
    // Neither a FIFO (whose open waits for a writer) nor a device is opened.
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        why = L"cannot be read (" + CFile::ErrorText(errno) + L")";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = kNotRegular;
        return false;
    }
    if (st.st_size > kMaxBytes) {
        why = L"is larger than 1 MiB";
        return false;
    }
    // Replaced by a FIFO since: the open does not wait, and fstat sees it.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return true;
        }
        why = L"cannot be read (" + CFile::ErrorText(errno) + L")";
        return false;
    }
    QByteArray bytes;
    const bool read =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadAll(fd, kMaxBytes, bytes, why);
    ::close(fd);
    if (!read) {
        if (why.IsEmpty()) {
            why = kNotRegular;
        }
        return false;
    }
    // What Qt cannot parse of the file is left out, as Qt leaves it out.
    const ScratchSettings parsed(bytes);
    for (const QString& key : parsed.allKeys()) {
        values.insert(key, parsed.value(key));
    }
    return true;
}

void SettingsFile::Load() {
    m_noticeGiven = false;
    m_notice.Empty();
    CString why;
    if (!Read(m_values, why)) {
        Notice(Shown(m_path) + why +
               (why.Str() == kNotRegular
                    ? L": the default settings are used, and changes to them are kept until the "
                      L"program ends"
                    : L": the default settings are used"));
    }
}

std::unique_ptr<QSettings> SettingsFile::Open() const {
    auto settings = std::make_unique<ScratchSettings>();
    if (!settings->IsValid()) {
        return nullptr;
    }
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it) {
        settings->setValue(it.key(), it.value());
    }
    return settings;
}

SettingsFile::Saved SettingsFile::Save(QSettings& settings, CString& reason) {
    Values changed;
    for (const QString& key : settings.allKeys()) {
        changed.insert(key, settings.value(key));
    }
    // Only what this change did is applied to what the file holds now.
    Values values;
    CString ignored;
    if (!Read(values, ignored)) {
        values = m_values;
    }
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it) {
        if (!changed.contains(it.key())) {
            values.remove(it.key());
        }
    }
    for (auto it = changed.constBegin(); it != changed.constEnd(); ++it) {
        if (m_values.value(it.key()) != it.value() || !m_values.contains(it.key())) {
            values.insert(it.key(), it.value());
        }
    }
    m_values = values;

    const CString path = CString::FromUtf8(m_path);
    if (const CString refusal = CAtomicFile::RefusalOf(path); !refusal.IsEmpty()) {
        Notice(Shown(m_path) + L"cannot be replaced (" + refusal +
               L"): changes to the settings are kept until the program ends");
        return Saved::keptInMemory;
    }
    ScratchSettings written;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it) {
        written.setValue(it.key(), it.value());
    }
    QByteArray bytes;
    if (!written.IsValid() || !written.Bytes(bytes)) {
        reason = L"the settings cannot be put into words";
        return Saved::failed;
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), error);
    CAtomicFile file;
    if (error) {
        reason = CFile::ErrorText(error.value());
        return Saved::failed;
    }
    if (!file.Open(path, reason)) {
        return Saved::failed;
    }
    if (!file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) || !file.Commit()) {
        reason = file.GetError();
        return Saved::failed;
    }
    return Saved::written;
}

CString SettingsFile::TakeNotice() {
    CString notice = m_notice;
    m_notice.Empty();
    return notice;
}

void SettingsFile::Notice(const CString& text) {
    if (!m_noticeGiven) {
        m_noticeGiven = true;
        m_notice = text;
    }
}
