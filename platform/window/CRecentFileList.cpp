/*
 * Keeps the paths of recently used files, newest first, without duplicates and never more than
 * m_maxSize. Add and ReadList both uphold these rules, so the other methods rely on them.
 * WriteList stores the order under numbered keys that ReadList reads back, and GetDisplayName
 * shortens a path for display without changing the stored one.
 */
#include "platform/window/CRecentFileList.h"

#include "platform/core/CInvalidArgException.h"
#include "platform/window/qt/QtString.h"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <string>

namespace {

QString EntryKey(int index) {
    // Stored numbers start at 1: index 0 is entry 1.
    return QString::fromLatin1(CRecentFileList::kEntryFormat).arg(index + 1);
}

// A path that is valid UTF-8 is kept as text, as it always was; one that is
// not is kept as its bytes, which a QString would not survive.
QVariant StoredPath(const CString& path) {
    const std::string bytes = path.ToFileName();
    const QString text = QString::fromStdWString(path.Str());
    if (text.toUtf8() == QByteArray::fromStdString(bytes)) {
        return text;
    }
    return QByteArray::fromStdString(bytes);
}

CString ReadPath(const QVariant& value) {
    // The stored type tells which form StoredPath chose. A missing entry comes back as an empty
    // path, which ReadList skips.
    if (value.typeId() == QMetaType::QByteArray) {
        return CString::FromUtf8(value.toByteArray().toStdString());
    }
    return FromQString(value.toString());
}

// The parts of an absolute path between its slashes, the root left out.
std::vector<std::wstring> Components(const std::wstring& path) {
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    // Empty parts are dropped: "/a//b/" gives "a" and "b". After a final slash start equals the
    // size, and the last pass adds nothing.
    while (start <= path.size()) {
        const std::size_t slash = path.find(L'/', start);
        const std::size_t end = slash == std::wstring::npos ? path.size() : slash;
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        if (slash == std::wstring::npos) {
            break;
        }
        start = slash + 1;
    }
    return parts;
}

// "/home/…/scenes/three-spheres.txt": the first folder, then as many of the
// last parts as fit. The file name stays whole, however long.
std::wstring Abbreviated(const std::wstring& path, std::size_t maxLength) {
    if (path.size() <= maxLength) {
        return path;
    }
    const std::vector<std::wstring> parts = Components(path);
    if (parts.size() < 2) {
        return path;
    }
    const std::wstring root = (path.front() == L'/' ? L"/" : L"") + parts.front() + L"/\u2026";
    std::wstring tail = L"/" + parts.back();
    // With 5 parts i runs 3, 2, 1, as part 0 is in root and the last in tail.
    // "/home/u/work/scenes/a.txt" at 22 characters: root has 7, "/scenes/a.txt" 13, which fits at
    // 20; adding "/work" makes 25, so the result is "/home/…/scenes/a.txt".
    for (std::size_t i = parts.size() - 1; i-- > 1;) {
        const std::wstring longer = L"/" + parts[i] + tail;
        if (root.size() + longer.size() > maxLength) {
            break;
        }
        tail = longer;
    }
    return root + tail;
}

} // namespace

CRecentFileList::CRecentFileList(int maxSize) : m_maxSize(std::max(maxSize, 0)) {}

const CString& CRecentFileList::operator[](int index) const {
    if (index < 0 || index >= GetSize()) {
        // Thrown as a pointer, so a handler must catch CInvalidArgException*.
        throw new CInvalidArgException(L"no such entry in the recent-file list");
    }
    return m_paths[static_cast<std::size_t>(index)];
}

void CRecentFileList::Add(const CString& path) {
    if (path.IsEmpty() || m_maxSize == 0) {
        return;
    }
    // A path already listed moves to the front: with room for 3, adding c to a, b, c gives c, a,
    // b, and adding d then drops b.
    const auto it = std::find(m_paths.begin(), m_paths.end(), path);
    if (it != m_paths.end()) {
        m_paths.erase(it);
    }
    m_paths.insert(m_paths.begin(), path);
    if (GetSize() > m_maxSize) {
        m_paths.resize(static_cast<std::size_t>(m_maxSize));
    }
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < GetSize()) {
        m_paths.erase(m_paths.begin() + index);
    }
}

void CRecentFileList::ReadList(QSettings& settings) {
    m_paths.clear();
    settings.beginGroup(QString::fromLatin1(kSection));
    for (int i = 0; i < m_maxSize; ++i) {
        const CString path = ReadPath(settings.value(EntryKey(i)));
        // A gap does not end the reading, and of two equal entries the newer, read first, is kept.
        if (!path.IsEmpty() && std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end()) {
            m_paths.push_back(path);
        }
    }
    settings.endGroup();
}

void CRecentFileList::WriteList(QSettings& settings) const {
    settings.beginGroup(QString::fromLatin1(kSection));
    // Clears the whole group first; otherwise writing 2 entries over an earlier 4 would leave
    // numbers 3 and 4 to be read again.
    settings.remove(QString());
    for (int i = 0; i < GetSize(); ++i) {
        settings.setValue(EntryKey(i), StoredPath(m_paths[static_cast<std::size_t>(i)]));
    }
    settings.endGroup();
}

CString CRecentFileList::GetDisplayName(int index, const CString& currentDirectory) const {
    // An index out of range throws here, through operator[].
    const std::wstring& path = (*this)[index].Str();
    const std::size_t slash = path.rfind(L'/');
    if (slash != std::wstring::npos) {
        std::wstring folder = path.substr(0, slash);
        std::wstring current = currentDirectory.Str();
        // "/work/" becomes "/work", but a lone "/" is kept.
        while (current.size() > 1 && current.back() == L'/') {
            current.pop_back();
        }
        // For "/a.txt" the part before the slash is empty; "/" lets it match a current directory
        // of "/".
        if (folder.empty()) {
            folder = L"/";
        }
        // Only a file directly in the current directory is shown by its bare name; one in a
        // subfolder goes on to be abbreviated.
        if (!current.empty() && folder == current) {
            return CString(path.substr(slash + 1));
        }
    }
    return CString(Abbreviated(path, kMaxDisplayLength));
}
