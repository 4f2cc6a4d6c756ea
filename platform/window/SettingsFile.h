#pragma once

#include "platform/core/CString.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>
#include <string>

class QSettings;

// The application's settings file, in Qt's INI format, read once and kept in
// memory: the program never waits on it, never lets it cost more than a small
// file costs, and never writes through it to anything but a regular file.
//
// Load reads the file only when it is a regular file (or a link to one) of at
// most kMaxBytes, opened without waiting (a FIFO is never opened at all);
// otherwise the settings start empty, so that every value is its default,
// and GetNotice says why. A file that does not exist yet is no notice.
//
// Open gives a QSettings over a private copy of the settings in memory, to
// read and change them as Qt's settings are read; Save takes the changes back
// into memory and writes the file through a CAtomicFile, the changes applied
// to what the file holds then (another instance of the program may have
// written it since). Where the file may not be replaced (it is a directory, a
// device, a FIFO or a socket, or a link to one or to nothing) the changes are
// kept in memory only and GetNotice says so; a write that is tried and fails
// is the only failure Save reports.
class SettingsFile {
public:
    static constexpr long long kMaxBytes = 1 << 20;

    // path: the file's name as the file system takes it.
    explicit SettingsFile(std::string path);
    ~SettingsFile();

    const std::string& GetPath() const { return m_path; }

    // Reads the file; every value it held before is forgotten.
    void Load();

    // A QSettings of the settings in memory; null when no private copy can be
    // made (the temporary folder is full), and the defaults then apply.
    std::unique_ptr<QSettings> Open() const;

    // One value of the settings in memory, as Open's QSettings gives it;
    // invalid when there is none. For reading, without Open's private copy.
    QVariant Value(const QString& key) const { return m_values.value(key); }

    enum class Saved { written, keptInMemory, failed };
    // The values of settings, from Open, become the settings in memory and are
    // written; failed with the reason when the write was tried and failed.
    Saved Save(QSettings& settings, CString& reason);

    // What the user should hear of the file, in a sentence; empty when all is
    // well or it was taken already. Each file's trouble is said once.
    CString TakeNotice();

private:
    using Values = QMap<QString, QVariant>;

    // The values of the file when it may be read; else none, and why not in
    // why ("is larger than 1 MiB").
    bool Read(Values& values, CString& why) const;
    // Sets m_notice, unless one was given already.
    void Notice(const CString& text);

    std::string m_path;
    Values m_values;
    CString m_notice;
    bool m_noticeGiven = false;
};
