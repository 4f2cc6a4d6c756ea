#pragma once

#include "platform/core/CString.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QTimer>

#include <cstdint>
#include <functional>

// Follows one file on disk and says, once a burst of changes has settled, that
// it changed. Editors save in several ways: writing the file in place, writing
// a new file and renaming it over the old one, deleting the file and writing
// it again; each of them is followed, after every save. Both the file and its
// folder are watched, because a watch of the file ends once its name leads to
// another file, and a file that is gone cannot be watched at all: after every
// burst the watch of the file is laid again on whatever the name leads to.
//
// A burst of events (an editor's truncation, writes and rename) gives one call
// of the handler, kSettleMilliseconds after the last event and at most
// kMaxDelayMilliseconds after the first. An event of the folder counts only
// when the file changed by it (was made, removed, replaced or written): other
// files of the folder come and go freely. The handler runs in the event loop
// of the thread that made the watcher; a QCoreApplication must exist.
//
// File names go to the system as the bytes of the CString (ToFileName). Qt
// watches a name only as text, so a name that is not UTF-8 is followed through
// its folder alone, and a write in place of such a file goes unseen.
class FileWatcher {
public:
    static constexpr int kSettleMilliseconds = 100;
    static constexpr int kMaxDelayMilliseconds = 300;

    using Handler = std::function<void()>;

    FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;
    ~FileWatcher();

    void SetHandler(Handler handler) { m_handler = std::move(handler); }

    // Follows path from now on, its state now the one that later changes are
    // measured against; an empty path follows nothing. The path already
    // followed changes nothing, not even that state.
    void Watch(const CString& path);
    const CString& GetPath() const { return m_path; }

    // An inactive watcher keeps its path and the state it last saw but asks
    // the system for nothing. Made active again, it calls the handler soon
    // when the file changed meanwhile. Active when made.
    void SetActive(bool active);
    bool IsActive() const { return m_active; }

    // The file differs from the state last measured against (made, removed,
    // replaced or written since).
    bool HasChanged() const;

    // Calls the handler again kSettleMilliseconds from now, as if the file
    // had changed once more: for a handler that could not act on a change yet.
    void Postpone();

private:
    // What tells one state of the file from another.
    struct State {
        bool exists = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modified = 0; // nanoseconds
        std::int64_t changed = 0;  // of the inode, nanoseconds
        bool operator==(const State&) const = default;
    };
    State ReadState() const;
    void Arm();
    void Disarm();
    void OnEvent(bool ofFile);
    void OnSettled();

    CString m_path;
    QString m_fileName;
    QString m_folderName;
    State m_state;
    std::uint64_t m_armedInode = 0;
    bool m_active = true;
    bool m_fileEvent = false;
    Handler m_handler;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QElapsedTimer m_burst;
};
