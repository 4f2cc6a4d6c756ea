// The desktop shell's framework on a small application of the test's own: the
// New and Open sequences of the document template, the recent-file menu, the
// messages and the busy cursor.

#include "platform/core/AfxMessageBox.h"
#include "platform/core/CArchive.h"
#include "platform/core/CDocument.h"
#include "platform/draw/GdiConstants.h"
#include "platform/window/AfxRes.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CRecentFileList.h"
#include "platform/window/CScrollView.h"
#include "platform/window/CSingleDocTemplate.h"
#include "platform/window/CStatusBar.h"
#include "platform/window/CToolBar.h"
#include "platform/window/CWaitCursor.h"
#include "platform/window/CWinApp.h"
#include "platform/window/WindowStyles.h"
#include "platform/window/qt/ElidedLabel.h"
#include "platform/window/resources/AcceleratorResource.h"
#include "platform/window/resources/ResourceSet.h"
#include "tests/platform/window/ShellTestApp.h"
#include "tests/support/ModalDialogDriver.h"
#include "tests/support/PlatformTestSupport.h"
#include "tests/support/ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// ---------------------------------------------------------------- New, Open

TEST_F(ShellFramework, NewAndEveryGoodOpenGiveTheViewItsInitialUpdate) {
    StartNew();
    EXPECT_EQ(app.initialUpdates, 1);
    CDocument* doc = &app.Doc();

    const std::string path = WriteTestFile("bytes");
    // Comparing pointers shows that Open refills the existing document object, so pointers held to
    // it stay valid.
    EXPECT_EQ(app.OpenDocumentFile(CString::FromUtf8(path)), doc) << "the one document, reused";
    EXPECT_EQ(app.initialUpdates, 2);
    EXPECT_EQ(app.loaded, "bytes");
    const CString name = CString::FromUtf8(std::filesystem::path(path).filename().string());
    // The title takes the last component of the path with its extension, not the whole path.
    EXPECT_EQ(app.Frame().GetWindowText(), name + L" - Frame");

    app.OnFileNew();
    EXPECT_EQ(app.initialUpdates, 3);
    EXPECT_EQ(&app.Doc(), doc);
    EXPECT_EQ(app.Frame().GetWindowText(), CString(L"Untitled - Frame"));
    // New must also forget the path of the file opened before; otherwise the untitled document
    // would still be tied to that file.
    EXPECT_EQ(app.Doc().GetPathName(), CString());
}

// A view that reads its document on other threads must stop before New or
// Open empties or refills it.
TEST_F(ShellFramework, TheViewIsToldBeforeAndAfterTheDocumentChanges) {
    StartNew();
    using Events = std::vector<std::string>;
    // The first New makes the frame and its view first.
    EXPECT_EQ(app.events, (Events{"changing", "empty", "changed", "initial update"}));
    // Cleared before each operation, so that every comparison covers the events of one New or Open
    // alone.
    app.events.clear();
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(WriteTestFile("x"))), nullptr);
    EXPECT_EQ(app.events, (Events{"changing", "empty", "load", "changed", "initial update"}));
    app.events.clear();
    app.OnFileNew();
    EXPECT_EQ(app.events, (Events{"changing", "empty", "changed", "initial update"}));
    app.events.clear();
    MessageBoxAnswerer answerer;
    EXPECT_EQ(app.OpenDocumentFile(CString::FromUtf8(TestFilePath(".missing"))), nullptr);
    // A missing file is found out before the document is emptied, so neither "empty" nor "load"
    // appears. The view still gets "changed" to match its "changing"; without it, a view that
    // stopped its work would never resume. There is no initial update, as the old contents stay.
    EXPECT_EQ(app.events, (Events{"changing", "changed"}));
}

// A reload loads the bytes into a document of its own first; only when that
// said nothing does the document read the same bytes, even if the file has
// changed again meanwhile.
TEST_F(ShellFramework, AReloadReadsTheFileOnceAndChangesTheDocumentOnlyWhenItLoads) {
    const std::string path = WriteTestFile("first");
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(path)), nullptr);
    CSingleDocTemplate& docTemplate = *app.GetDocTemplate();
    using Events = std::vector<std::string>;
    // Records any message box shown from here on. The list must still be empty after the failed
    // reloads, because a reload reports through its message argument.
    MessageBoxAnswerer answerer;

    WriteTestFile("second");
    app.events.clear();
    // Replaces the file on disk once the trial load has run. If the real document read the file
    // again instead of the bytes already in hand, app.loaded would hold the third text rather than
    // "second".
    app.afterLoad = [&] { WriteTestFile("third, saved between the two loads"); };
    CString message;
    ASSERT_TRUE(docTemplate.ReloadDocumentFile(message));
    EXPECT_EQ(message, CString());
    EXPECT_EQ(app.loaded, "second");
    // The first "empty" and "load" belong to the trial document, which no view shows, so no
    // "changing" comes before them. The remaining five are the same sequence as an ordinary Open.
    EXPECT_EQ(app.events,
              (Events{"empty", "load", "changing", "empty", "load", "changed", "initial update"}));
    EXPECT_EQ(app.Doc().GetPathName(), CString::FromUtf8(path));

    WriteTestFile("bad news");
    app.events.clear();
    EXPECT_FALSE(docTemplate.ReloadDocumentFile(message));
    // The text that the failed load would otherwise show in a box comes back to the caller here.
    EXPECT_EQ(message, CString(L"File is corrupt: it says bad"));
    EXPECT_EQ(app.events, (Events{"empty", "load"})) << "only the trial document";

    std::filesystem::remove(path);
    EXPECT_FALSE(docTemplate.ReloadDocumentFile(message));
    // File and reason are joined into one line here, unlike the box for a failed Open, which shows
    // the reason as separate informative text.
    EXPECT_EQ(message, CString::FromUtf8("Cannot open the file \"" + path +
                                         "\": No such file or directory"));
    EXPECT_TRUE(answerer.seen.empty());

    // New clears the path name, so there is nothing to reload. The message still holds the text of
    // the failure above, so expecting it empty also proves that the call resets it.
    app.OnFileNew();
    EXPECT_FALSE(docTemplate.ReloadDocumentFile(message)) << "no file to read";
    EXPECT_EQ(message, CString());
}

TEST_F(ShellFramework, AnOpenReadsUnderTheBusyCursorAndGivesItBack) {
    StartNew();
    // The override cursor belongs to the whole application, so one left behind by an earlier test
    // would spoil the checks below.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(WriteTestFile("x"))), nullptr);
    // One entry means one load took place, and the busy cursor was already set while it ran.
    EXPECT_EQ(app.cursorsWhileLoading, std::vector<Qt::CursorShape>{Qt::WaitCursor});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ShellFramework, AFileThatCannotBeOpenedChangesNothing) {
    MessageBoxAnswerer answerer;
    const std::string path = WriteTestFile("first");
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(path)), nullptr);
    // The title and the count of updates are taken before the failing Open, to be compared with
    // the state after it.
    const CString title = app.Frame().GetWindowText();
    const int updates = app.initialUpdates;

    const std::string missing = TestFilePath(".missing");
    EXPECT_EQ(app.OpenDocumentFile(CString::FromUtf8(missing)), nullptr);
    // Exactly one box: the failure must not be reported again by a caller further up. The
    // assertion also guards the index into the list below.
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].title, QStringLiteral("Test App"));
    EXPECT_EQ(answerer.seen[0].text,
              QString::fromStdString("Cannot open the file \"" + missing + "\""));
    EXPECT_EQ(answerer.seen[0].informativeText, QStringLiteral("No such file or directory"));
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Critical);

    EXPECT_EQ(app.initialUpdates, updates);
    EXPECT_EQ(app.Frame().GetWindowText(), title);
    EXPECT_EQ(app.Doc().GetPathName(), CString::FromUtf8(path));
    EXPECT_EQ(app.loaded, "first");
}

TEST_F(ShellFramework, AFirstOpenThatFailsLeavesNoWindow) {
    MessageBoxAnswerer answerer;
    CCommandLineInfo info;
    info.ParseParam(CString::FromUtf8(TestFilePath(".missing")), FALSE, TRUE);
    EXPECT_FALSE(app.ProcessShellCommand(info));
    // Nothing may remain of the attempt: with no window to close, a frame or document left in the
    // template would have no way to be seen or ended by the user.
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.GetDocTemplate()->GetFrame(), nullptr);
    EXPECT_EQ(app.GetDocTemplate()->GetDocument(), nullptr);
    EXPECT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(app.initialUpdates, 0);
}

TEST_F(ShellFramework, TheCommandLinesParametersAreFileNamesWhateverTheyLookLike) {
    // No parameter means New with an empty name. A leading dash does not make a switch, so
    // "-style" is a file to open, and of two names the last one wins.
    const struct {
        std::vector<CString> params;
        CCommandLineInfo::ShellCommand command;
        CString file;
    } cases[] = {
        {{}, CCommandLineInfo::FileNew, L""},
        {{L"scene.txt"}, CCommandLineInfo::FileOpen, L"scene.txt"},
        {{L"-style"}, CCommandLineInfo::FileOpen, L"-style"},
        {{L"a.txt", L"b.txt"}, CCommandLineInfo::FileOpen, L"b.txt"},
    };
    for (const auto& c : cases) {
        app.SetCommandLineParams(c.params);
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_EQ(info.m_strFileName, c.file);
    }
}

// ---------------------------------------------------------------- recent files

TEST_F(ShellFramework, TheRecentFileMenuFollowsTheListAndAnEntryThatFailsLeavesIt) {
    StartNew();
    // An empty list keeps one grayed placeholder in the menu, which marks where entries go.
    EXPECT_EQ(RecentEntries(app.Window()), std::vector<std::string>{"Recent File (grayed)"});

    const std::filesystem::path a(WriteTestFile("a", "-a.txt"));
    // The ampersand in this name matters: menu text treats a single one as the mark of an access
    // key, so it has to be doubled to be seen.
    const std::filesystem::path b(WriteTestFile("b", "-b&c.txt"));
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(a.string())), nullptr);
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(b.string())), nullptr);
    // Opening a for the second time moves it to the front instead of adding it twice, which leaves
    // two entries in the order a, b.
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(a.string())), nullptr);

    // The test's folder is not the current one: whole paths, shortened.
    const CString cwd(QDir::currentPath().toStdWString());
    const CRecentFileList& list = *app.GetRecentFileList();
    ASSERT_EQ(list.GetSize(), 2);
    std::string second = list.GetDisplayName(1, cwd).ToUtf8();
    // Doubles each ampersand as the menu does. The insertion pushes the one found at position at
    // to at + 1, so the search goes on from at + 2; starting any earlier would find the same
    // character again and never end. "b&c" becomes "b&&c".
    for (std::size_t at = second.find('&'); at != std::string::npos;
         at = second.find('&', at + 2)) {
        second.insert(at, 1, '&');
    }
    EXPECT_EQ(
        RecentEntries(app.Window()),
        (std::vector<std::string>{"&1 " + list.GetDisplayName(0, cwd).ToUtf8(), "&2 " + second}));
    EXPECT_NE(second.find("&&c.txt"), std::string::npos) << "an ampersand of the name shows";

    // Entry 2 is b; it goes, and trying it reports and removes it.
    std::filesystem::remove(b);
    MessageBoxAnswerer answerer;
    // Emptied so that the "a" expected at the end can come from the last menu command and not from
    // the opens above.
    app.loaded.clear();
    // The entries have consecutive command ids, so the first id plus 1 is the second entry, b.
    QAction* entry = MenuItem(app.Window(), QStringLiteral("&File"), ID_FILE_MRU_FILE1 + 1);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(app.Doc().GetPathName(), CString::FromUtf8(a.string())) << "the document stays";
    // Asserted before the list is indexed, since the entry for b must be gone and a must have kept
    // its place.
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0], CString::FromUtf8(a.string()));
    EXPECT_EQ(RecentEntries(app.Window()).size(), 1u);

    // Entry 1 opens a again.
    MenuItem(app.Window(), QStringLiteral("&File"), ID_FILE_MRU_FILE1)->trigger();
    EXPECT_EQ(app.loaded, "a");
}

TEST_F(ShellFramework, TheRecentFileListIsKeptInTheSettings) {
    const std::string a = WriteTestFile("a", "-a.txt");
    const std::string b = WriteTestFile("b", "-b.txt");
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(a)), nullptr);
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(b)), nullptr);
    // The settings are read after this call, which must have the list stored by the time it
    // returns.
    app.ExitInstance();

    // A QSettings object of the test's own, opened under the same organisation and application
    // names, sees what was stored rather than what the application still holds in memory.
    QSettings settings(QString::fromLatin1(kOrganisation), QStringLiteral("Test App"));
    // The numbering starts at the most recent file: b was opened last and is File1.
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString().toStdString(), b);
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File2")).toString().toStdString(), a);
}

// ---------------------------------------------------------------- messages

TEST_F(ShellFramework, MessagesAreTitledWithTheApplicationAndShowTheNormalPointer) {
    StartNew();
    app.Frame().ActivateFrame();
    // Set before the message so that there is a busy cursor for the box to lift and then to put
    // back.
    CWaitCursor wait;
    bool pointerWasNormal = false;
    // Has to exist before the message is shown, because the call that shows it does not return
    // until the box is closed. The checks therefore run inside the box's own event loop, and the
    // click on OK at the end is what lets the test go on.
    WhenModal<QMessageBox> answer([&](QMessageBox& box) {
        pointerWasNormal = QGuiApplication::overrideCursor() == nullptr;
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Test App"));
        EXPECT_EQ(box.text(), QStringLiteral("Said"));
        EXPECT_EQ(box.informativeText(), QStringLiteral("because"));
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_EQ(box.parentWidget(), &app.Window());
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(AfxMessageBoxWithDetail(L"Said", MB_ICONWARNING, L"because"), IDOK);
    // Without this, a box that never reached the callback would skip the checks inside it
    // unnoticed.
    EXPECT_TRUE(answer.ran);
    EXPECT_TRUE(pointerWasNormal);
    // The busy cursor is back while wait is still alive, so the box lifted it for its own duration
    // and did not end it.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

TEST_F(ShellFramework, ExitClosesTheMainWindow) {
    StartNew();
    // The window has to be visible first, or the check after the command would pass without
    // anything having been closed.
    app.Frame().ActivateFrame();
    ASSERT_TRUE(app.Window().isVisible());
    MenuItem(app.Window(), QStringLiteral("&File"), ID_APP_EXIT)->trigger();
    EXPECT_FALSE(app.Window().isVisible());
}

// ---------------------------------------------------------------- busy cursor

TEST(CWaitCursor, NestsAndGivesBackWhatItSet) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        CWaitCursor outer;
        {
            CWaitCursor inner;
            // Destroyed before inner, as locals go in reverse order, so the cursors are put back
            // before inner gives up its own. With two busy cursors nested, lifting one would still
            // leave the other showing; the null below means both are gone.
            const CWaitCursor::Suspended lifted;
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        }
        // The end of inner takes away one level, and outer still holds the busy cursor.
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Cursors that were not the busy one come back as they were.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        CWaitCursor wait;
        // Lifts the busy cursor above the cross, then restores it at the end of the block, just
        // before wait removes it. An unbalanced restore would take the cross off the stack as
        // well.
        const CWaitCursor::Suspended lifted;
    }
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Removes the cross that the test set itself, since other tests in this process expect to
    // start without an override cursor.
    QGuiApplication::restoreOverrideCursor();
}

} // namespace
