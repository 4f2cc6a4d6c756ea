// The recent-file list as a model: order, duplicates, its bound, the settings
// it is kept in, and the names a menu shows.

#include "platform/core/CInvalidArgException.h"
#include "platform/window/CRecentFileList.h"
#include "platform/window/qt/QtString.h"
#include "tests/support/PlatformTestSupport.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Reads through GetSize and operator[] into a plain vector, so that a test can compare the whole
// order at once. Index 0 is the most recent entry.
std::vector<CString> Entries(const CRecentFileList& list) {
    std::vector<CString> entries;
    for (int i = 0; i < list.GetSize(); ++i) {
        entries.push_back(list[i]);
    }
    return entries;
}

TEST(CRecentFileList, KeepsTheMostRecentFirstEachPathOnceAndAtMostItsSize) {
    CRecentFileList list(4);
    EXPECT_EQ(list.GetMaxSize(), 4);
    for (const wchar_t* path : {L"/a", L"/b", L"/c", L"/d"}) {
        list.Add(path);
    }
    EXPECT_EQ(Entries(list), (std::vector<CString>{L"/d", L"/c", L"/b", L"/a"}));

    // Four entries before and after: /b leaves its place at index 2 and goes to the front, and the
    // others keep their order behind it.
    list.Add(L"/b"); // listed already: moves up
    EXPECT_EQ(Entries(list), (std::vector<CString>{L"/b", L"/d", L"/c", L"/a"}));

    list.Add(L"/e"); // full: the oldest drops out
    EXPECT_EQ(Entries(list), (std::vector<CString>{L"/e", L"/b", L"/d", L"/c"}));

    // Neither call changes anything: an empty path is ignored, and /e is at the front already.
    list.Add(L""); // nothing to remember
    list.Add(L"/e");
    EXPECT_EQ(Entries(list), (std::vector<CString>{L"/e", L"/b", L"/d", L"/c"}));

    // Index 1 is /b. The indexes 7 and -1 lie outside the list and Remove ignores them, whereas
    // operator[] throws for such an index, as checked below.
    list.Remove(1);
    list.Remove(7);
    list.Remove(-1);
    EXPECT_EQ(Entries(list), (std::vector<CString>{L"/e", L"/d", L"/c"}));

    // Three entries are left, so 3 is the first index past the end.
    ExpectThrown<CInvalidArgException>([&] { (void)list[3]; });
    ExpectThrown<CInvalidArgException>([&] { (void)list[-1]; });
}

TEST(CRecentFileList, ReadsAndWritesItsSettings) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings settings(dir.filePath(QStringLiteral("recent.ini")), QSettings::IniFormat);
    // Five stored entries meet a list of four. File1 is taken, File2 is empty and skipped, File3
    // repeats File1 and is dropped, and File4 is taken. File5 lies beyond the size of the list and
    // is not read, although only two places were filled.
    settings.setValue(QStringLiteral("Recent File List/File1"), QStringLiteral("/x/one.txt"));
    settings.setValue(QStringLiteral("Recent File List/File2"), QString());
    settings.setValue(QStringLiteral("Recent File List/File3"), QStringLiteral("/x/one.txt"));
    settings.setValue(QStringLiteral("Recent File List/File4"), QStringLiteral("/x/f\u00fcnf.txt"));
    settings.setValue(QStringLiteral("Recent File List/File5"), QStringLiteral("/x/beyond.txt"));

    CRecentFileList list(4);
    // Must be gone after ReadList, which replaces the contents and does not add to them.
    list.Add(L"/forgotten");
    list.ReadList(settings);
    EXPECT_EQ(Entries(list), (std::vector<CString>{L"/x/one.txt", L"/x/f\u00fcnf.txt"}));

    list.Add(L"/x/two.txt");
    list.WriteList(settings);
    settings.sync();
    QSettings again(dir.filePath(QStringLiteral("recent.ini")), QSettings::IniFormat);
    again.beginGroup(QStringLiteral("Recent File List"));
    // The list now has three entries, so WriteList must also have removed the old File4 and File5.
    // The entries are renumbered without gaps: two.txt, one.txt, then the name with the umlaut,
    // which was File4 before.
    EXPECT_EQ(again.childKeys(), (QStringList{QStringLiteral("File1"), QStringLiteral("File2"),
                                              QStringLiteral("File3")}));
    EXPECT_EQ(again.value(QStringLiteral("File1")).toString(), QStringLiteral("/x/two.txt"));
    EXPECT_EQ(again.value(QStringLiteral("File3")).toString(), QStringLiteral("/x/f\u00fcnf.txt"));
}

// A QString cannot hold a byte that is not UTF-8: such a path is kept as its
// bytes, and the others stay text, readable as they always were.
TEST(CRecentFileList, KeepsPathsThatAreNotUtf8AsTheirBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("recent.ini"));
    // The byte e8 opens a three-byte sequence in UTF-8, but an n follows it, so this path is not
    // valid UTF-8. The path below has the complete pair c3 bc.
    const CString latin1 = CString::FromUtf8("/x/sc\xe8ne.txt");
    const CString plain = CString::FromUtf8("/x/f\xc3\xbcnf.txt");
    {
        QSettings settings(file, QSettings::IniFormat);
        CRecentFileList list(4);
        list.Add(plain);
        list.Add(latin1);
        list.WriteList(settings);
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }
    QSettings again(file, QSettings::IniFormat);
    // latin1 was added last and is therefore File1. The type is checked as well as the value,
    // because only a byte array keeps e8 as it is.
    EXPECT_EQ(again.value(QStringLiteral("Recent File List/File1")).typeId(),
              QMetaType::QByteArray);
    EXPECT_EQ(again.value(QStringLiteral("Recent File List/File1")).toByteArray(),
              QByteArray("/x/sc\xe8ne.txt"));
    EXPECT_EQ(again.value(QStringLiteral("Recent File List/File2")).typeId(), QMetaType::QString);
    EXPECT_EQ(again.value(QStringLiteral("Recent File List/File2")).toString(),
              QStringLiteral("/x/f\u00fcnf.txt"));

    CRecentFileList list(4);
    list.ReadList(again);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list[0].ToFileName(), "/x/sc\xe8ne.txt");
    EXPECT_EQ(list[1], plain);
    // The folder /x is left out, and the byte that is no character is shown as the four characters
    // \xe8.
    EXPECT_EQ(ToQString(list.GetDisplayName(0, L"/x")), QStringLiteral("sc\\xe8ne.txt"));
}

TEST(CRecentFileList, ShowsNamesInTheCurrentFolderAndShortensLongPaths) {
    CRecentFileList list(4);
    list.Add(L"/top.txt");
    list.Add(L"/home/someone/scenes/a-rather-long-folder-name/deeper/still/scene.txt");
    list.Add(L"/home/someone/scenes/three-spheres.txt");
    list.Add(L"/home/someone/short/x.txt");
    // The index counts from the last path added, so 0 is x.txt and 3 is /top.txt. A file directly
    // in cwd loses its folder, with or without a slash at the end of cwd; one in a folder below
    // keeps its full path.
    const struct {
        int index;
        const wchar_t* cwd;
        const wchar_t* shown;
    } cases[] = {
        {0, L"/home/someone/short", L"x.txt"},
        {0, L"/home/someone/short/", L"x.txt"},
        {0, L"/home/someone", L"/home/someone/short/x.txt"},
        {1, L"/elsewhere", L"/home/someone/scenes/three-spheres.txt"},
        {2, L"/elsewhere", L"/home/\u2026/deeper/still/scene.txt"},
        {3, L"/", L"top.txt"},
        {3, L"/elsewhere", L"/top.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.GetDisplayName(c.index, c.cwd), CString(c.shown)) << c.index;
    }
    // The path of 69 characters comes down to 30 by dropping whole folders from the middle, while
    // the one of 38 characters was shown in full.
    EXPECT_LE(list.GetDisplayName(2, L"/elsewhere").GetLength(),
              CRecentFileList::kMaxDisplayLength);
}

} // namespace
