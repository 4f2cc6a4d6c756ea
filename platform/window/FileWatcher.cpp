/*
 * Turns the raw events of a file and its folder into single calls of a handler. OnEvent gathers
 * events by restarting one timer; when that fires, OnSettled lays the watches again, compares the
 * file's state with the stored one and decides whether to call. Arm and Disarm manage what Qt
 * watches, while m_state stays as the measure even when nothing is watched.
 */
#include "platform/window/FileWatcher.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

// The text Qt watches for a name, or none when the text would not lead back
// to the same bytes.
QString WatchableName(const std::string& bytes) {
    const QByteArray raw = QByteArray::fromStdString(bytes);
    const QString name = QFile::decodeName(raw);
    // A byte that is not valid text changes on the way there and back, and the comparison catches
    // it.
    return QFile::encodeName(name) == raw ? name : QString();
}

std::int64_t Nanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

FileWatcher::FileWatcher() {
    m_settle.setSingleShot(true);
    QObject::connect(&m_settle, &QTimer::timeout, [this] { OnSettled(); });
    QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged,
                     [this](const QString&) { OnEvent(true); });
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged,
                     [this](const QString&) { OnEvent(false); });
}

FileWatcher::~FileWatcher() = default;

void FileWatcher::Watch(const CString& path) {
    if (path == m_path) {
        return;
    }
    Disarm();
    // A burst still pending for the old path must not call the handler for the new one.
    m_settle.stop();
    m_fileEvent = false;
    m_path = path;
    const std::filesystem::path name(path.ToFileName());
    m_fileName = path.IsEmpty() ? QString() : WatchableName(name.native());
    m_folderName = path.IsEmpty() ? QString() : WatchableName(name.parent_path().native());
    m_state = ReadState();
    if (m_active) {
        Arm();
    }
}

void FileWatcher::SetActive(bool active) {
    if (active == m_active) {
        return;
    }
    m_active = active;
    if (!active) {
        m_settle.stop();
        m_fileEvent = false;
        Disarm();
        return;
    }
    // Watches come before the comparison, so a change between the two still raises an event. The
    // comparison finds what happened while nothing was watched.
    Arm();
    if (HasChanged()) {
        OnEvent(false);
    }
}

bool FileWatcher::HasChanged() const {
    return !m_path.IsEmpty() && !(ReadState() == m_state);
}

FileWatcher::State FileWatcher::ReadState() const {
    State state;
    struct stat st {};
    // Any failure of stat reads as a missing file, and two such states compare equal.
    if (m_path.IsEmpty() || ::stat(m_path.ToFileName().c_str(), &st) != 0) {
        return state;
    }
    state.exists = true;
    state.device = st.st_dev;
    state.inode = st.st_ino;
    state.size = st.st_size;
    state.modified = Nanoseconds(st.st_mtim);
    state.changed = Nanoseconds(st.st_ctim);
    return state;
}

void FileWatcher::Arm() {
    if (m_path.IsEmpty()) {
        return;
    }
    if (!m_folderName.isEmpty() && !m_watcher.directories().contains(m_folderName)) {
        m_watcher.addPath(m_folderName);
    }
    if (m_fileName.isEmpty()) {
        return;
    }
    // The watch of the file is on the file the name led to when it was laid.
    const State now = ReadState();
    const bool watched = m_watcher.files().contains(m_fileName);
    // A save by rename puts a new inode under the name, so a differing number means the watch is
    // on the old file and must be laid again.
    if (watched && now.exists && now.inode == m_armedInode) {
        return;
    }
    if (watched) {
        m_watcher.removePath(m_fileName);
    }
    m_armedInode = 0;
    if (now.exists && m_watcher.addPath(m_fileName)) {
        m_armedInode = now.inode;
    }
}

void FileWatcher::Disarm() {
    const QStringList paths = m_watcher.files() + m_watcher.directories();
    if (!paths.isEmpty()) {
        m_watcher.removePaths(paths);
    }
    m_armedInode = 0;
}

void FileWatcher::Postpone() {
    if (!m_active || m_path.IsEmpty()) {
        return;
    }
    // The file may be unchanged since the last call; this flag makes OnSettled call the handler
    // regardless.
    m_fileEvent = true;
    m_settle.start(kSettleMilliseconds);
}

void FileWatcher::OnEvent(bool ofFile) {
    if (!m_active || m_path.IsEmpty()) {
        return;
    }
    m_fileEvent = m_fileEvent || ofFile;
    // An idle timer means that this event opens a new burst.
    if (!m_settle.isActive()) {
        m_burst.start();
    }
    // An event 100 ms into a burst has 200 left and waits the full 100; one at 250 ms waits 50;
    // past 300 the wait is 0.
    const qint64 left = kMaxDelayMilliseconds - m_burst.elapsed();
    m_settle.start(static_cast<int>(std::clamp<qint64>(left, 0, kSettleMilliseconds)));
}

void FileWatcher::OnSettled() {
    // The state is read after the watches are laid: an earlier change shows in it, a later one
    // raises an event.
    Arm();
    const State now = ReadState();
    const bool changed = m_fileEvent || !(now == m_state);
    // Flag and state are settled before the handler runs, so a Postpone or Watch made inside it is
    // not overwritten.
    m_fileEvent = false;
    m_state = now;
    if (changed && m_handler) {
        m_handler();
    }
}
