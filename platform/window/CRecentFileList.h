#pragma once

#include "platform/core/CString.h"

#include <vector>

class QSettings;

// The recent-file list: the paths of the last documents opened, the most recent
// first, at most GetMaxSize() of them, each path once. It holds paths only and
// makes no menus; the frame builds its "Recent File" entries from it.
//
// A file that has gone stays listed: the list does not look at the disk. The
// application removes an entry when opening it fails.
class CRecentFileList {
public:
    // Where the list lives in the application's settings, one key a path:
    // "Recent File List/File1" is the most recent. A path is kept as text, or,
    // when it is not valid UTF-8, as its bytes (a QByteArray value).
    static constexpr const char* kSection = "Recent File List";
    static constexpr const char* kEntryFormat = "File%1";
    // Display names longer than this keep the root and the last parts.
    static constexpr int kMaxDisplayLength = 40;

    explicit CRecentFileList(int maxSize);

    int GetSize() const { return static_cast<int>(m_paths.size()); }
    int GetMaxSize() const { return m_maxSize; }
    // Entry index (0 the most recent); outside 0 .. GetSize() - 1 throws a new
    // CInvalidArgException.
    const CString& operator[](int index) const;

    // Puts path at the top: a path already listed moves there, and the oldest
    // entry drops out of a full list. An empty path changes nothing.
    void Add(const CString& path);
    // Entry index leaves the list; outside the list nothing changes.
    void Remove(int index);

    // Replaces the list with the one kept in settings: empty and duplicate
    // entries are skipped, at most GetMaxSize() are read.
    void ReadList(QSettings& settings);
    // Replaces what settings keep with this list.
    void WriteList(QSettings& settings) const;

    // The text a menu shows for entry index: the file name alone when the file
    // lies in currentDirectory, otherwise its path, shortened in the middle
    // beyond kMaxDisplayLength characters. No mnemonic marks.
    CString GetDisplayName(int index, const CString& currentDirectory) const;

private:
    int m_maxSize;
    std::vector<CString> m_paths;
};
