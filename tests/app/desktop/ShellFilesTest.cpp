// The desktop shell's New and Open, the title, files that cannot be opened
// and the recent-file list.

#include "platform/window/CRecentFileList.h"
#include "tests/app/desktop/IsIdentity.h"
#include "tests/app/desktop/ShellTestFixture.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>

#include <filesystem>

namespace {

// The last line has seven numbers where the one before it has eight, so reading fails partway
// through the file, after lines that are well formed.
const char* const kMalformed = "640 480\n0.01 0.5\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5\n";

// ---------------------------------------------------------------- New, Open

TEST_F(ShellTest, NewAfterOpenEmptiesTheSceneAndKeepsItsSizeForTheCamera) {
    ASSERT_TRUE(Start({kExample}));
    // Taken before New, because the scene size is the one value checked here that New must carry
    // over instead of resetting.
    const Vector3 size = Doc().GetSceneSize();
    // Moves R away from 0.01, so that finding 0.01 after New proves a reset and not just an
    // untouched value.
    Doc().SetR(0.5);
    Choose(ID_FILE_NEW);
    EXPECT_EQ(Title(), CString(L"Untitled - Oskelt"));
    EXPECT_EQ(Doc().GetWireframeCount(), 0);
    EXPECT_EQ(Doc().GetPathName(), CString());
    EXPECT_EQ(Doc().GetR(), 0.01);
    EXPECT_EQ(Doc().GetD(), 1.0);
    EXPECT_EQ(Doc().GetPictureSize(), CSize(800, 600));
    EXPECT_EQ(Doc().GetSceneSize(), size);
    // A new view of the emptied document works out its camera from the size the document still
    // holds. An equal near plane shows that the window's own view was set up from that size as
    // well.
    COskeltView fresh;
    fresh.SetDocument(&Doc());
    fresh.InitializeCamera();
    EXPECT_EQ(View().GetZNear(), fresh.GetZNear()) << "the camera of the loaded scene's size";
}

TEST_F(ShellTest, ANewOrOpenedDocumentStartsAtTheTopLeft) {
    // The picture is 3000 by 2000 and the window becomes 400 by 300, so (700, 500) lies well
    // inside the scroll range and is not clamped.
    const std::string large =
        WriteTestFile("3000 2000\n0.01 0.5\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n");
    ASSERT_TRUE(Start({large}));
    Window().resize(400, 300);
    // Scrolls and reports where the view really ended up. Each use is asserted, because a scroll
    // that did not happen would make the later checks for (0, 0) meaningless.
    const auto scrolled = [&] {
        View().ScrollToPosition(CPoint(700, 500));
        return View().GetScrollPosition();
    };
    ASSERT_EQ(scrolled(), CPoint(700, 500));
    Choose(ID_FILE_NEW);
    EXPECT_EQ(View().GetScrollPosition(), CPoint(0, 0)) << "after New";

    // New left an empty document, so the large file is opened again to have something to scroll.
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(large)), nullptr);
    ASSERT_EQ(scrolled(), CPoint(700, 500));
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(kExample)), nullptr);
    EXPECT_EQ(View().GetScrollPosition(), CPoint(0, 0)) << "after opening another file";
    // This picture leaves plenty of room to scroll, so (0, 0) is not simply the only position
    // possible.
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(large)), nullptr);
    EXPECT_EQ(View().GetScrollPosition(), CPoint(0, 0)) << "after opening a large one";
}

TEST_F(ShellTest, OpeningAMalformedFileWarnsWithItsReasonAndShowsAnEmptyScene) {
    ASSERT_TRUE(Start({kExample}));
    const std::string bad = WriteTestFile(kMalformed, "-bad.txt");
    WhenModal<QFileDialog> open([&](QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString(bad));
        // QFileDialog's accept is protected, but QDialog's is public. The call through the base is
        // virtual and still runs the file dialog's own version.
        static_cast<QDialog&>(dialog).accept();
    });
    // Must exist before the command is chosen, since the warning appears while Choose is still
    // running.
    MessageBoxAnswerer answerer;
    Choose(ID_FILE_OPEN);
    ASSERT_TRUE(open.ran);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].title, QStringLiteral("Oskelt"));
    EXPECT_EQ(answerer.seen[0].text, QStringLiteral("File is corrupt or has invalid format"));
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Warning);
    // Checked first, because two empty texts would also compare equal in the next line.
    ASSERT_FALSE(Doc().GetLoadError().IsEmpty());
    EXPECT_EQ(answerer.seen[0].informativeText.toStdWString(), Doc().GetLoadError().Str());
    EXPECT_EQ(Doc().GetWireframeCount(), 0);
    // The document takes the name of the bad file even though its scene is empty. A file that
    // cannot be opened at all leaves the old title in place.
    EXPECT_EQ(Title(),
              CString::FromUtf8(std::filesystem::path(bad).filename().string() + " - Oskelt"));
    // Null means that no override cursor is left, so a wait cursor set for loading must be taken
    // back on the failing path too.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ShellTest, AFileThatCannotBeOpenedChangesNothing) {
    ASSERT_TRUE(Start({kExample}));
    Drag(View(), 12, 7);
    const Matrix4 rotation = View().GetRotation();
    // A folder stands in for the file that cannot be opened: its path exists, but it holds no
    // document. Creating it again after an earlier run is no error.
    const std::filesystem::path folder = std::filesystem::path(TestFilePath("-folder"));
    std::filesystem::create_directories(folder);
    MessageBoxAnswerer answerer;
    // Null tells the caller that no document was opened. An empty file, by contrast, gives a
    // warning but still returns a document.
    EXPECT_EQ(app.OpenDocumentFile(CString::FromUtf8(folder.string())), nullptr);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].text,
              QString::fromStdString("Cannot open the file \"" + folder.string() + "\""));
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(Doc().GetWireframeCount(), 7);
    EXPECT_EQ(Title(), CString(L"three-spheres.txt - Oskelt"));
    // The drag above makes this check count: an initial update would have put the camera back to
    // the identity.
    EXPECT_EQ(View().GetRotation(), rotation) << "no initial update";
}

// The window must not name a file whose contents it does not show.
TEST_F(ShellTest, AnEmptyFileShowsTheEmptySceneAndSaysWhy) {
    ASSERT_TRUE(Start({kExample}));
    // Turns the scene so that the identity at the end can only come from the camera being placed
    // anew.
    Drag(View(), 12, 7);
    const std::string empty = WriteTestFile("", "-empty.txt");
    MessageBoxAnswerer answerer;
    // Not null: the empty file becomes the current document, with no wireframes, and the reason is
    // told in a warning instead of a critical message.
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(empty)), nullptr);
    EXPECT_EQ(Doc().GetWireframeCount(), 0);
    EXPECT_EQ(Title(),
              CString::FromUtf8(std::filesystem::path(empty).filename().string() + " - Oskelt"));
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].text, QStringLiteral("File is corrupt or has invalid format"));
    EXPECT_EQ(answerer.seen[0].informativeText, QStringLiteral("the file is empty"));
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(IsIdentity(View().GetRotation())) << "the initial update places the camera";
}

TEST_F(ShellTest, APictureThatCannotBeMadeIsToldInTheStatusBar) {
    // At 20000 by 20000 the picture would have 400 million pixels. Start must succeed all the
    // same, since only the picture fails and not the document.
    ASSERT_TRUE(Start({WriteTestFile("20000 20000\n0.01 0.5\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n"
                                     "1 1 1 1 1 8 5 2\n")}));
    EXPECT_FALSE(View().HasPicture());
    EXPECT_EQ(Frame().GetMessageBar()->GetPaneText(0),
              CString(L"The picture of 20000 \u00d7 20000 pixels cannot be made"));
    // Waits for the window to be exposed and lets events run for 20 ms, so that painting gets its
    // chance while there is no picture.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    QTest::qWait(20);

    // A file whose picture can be made has to clear the failure, both in the view and in the
    // status bar.
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(kExample)), nullptr);
    EXPECT_TRUE(View().HasPicture());
    EXPECT_EQ(Frame().GetMessageBar()->GetPaneText(0), CString(L"Ready"));
}

// ---------------------------------------------------------------- recent files

TEST_F(ShellTest, TheRecentFilesAreKeptUnderTheApplicationsKeyAndListedInTheFileMenu) {
    const std::string a = WriteTestFile(ReadFile(kExample), "-a.txt");
    const std::string b = WriteTestFile(ReadFile(kExample), "-b.txt");
    {
        // The inner block ends the QSettings object, which writes out its changes, before the
        // program starts and reads the list.
        QSettings settings = AppSettings();
        settings.setValue(QStringLiteral("Recent File List/File1"), QString::fromStdString(a));
    }
    ASSERT_TRUE(Start());
    ASSERT_EQ(app.GetRecentFileList()->GetSize(), 1);
    EXPECT_TRUE(Item(ID_FILE_MRU_FILE1)->isEnabled()) << "read at start-up";

    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(b)), nullptr);
    // Opening b puts it first, as an absolute path, and moves a from File1 to File2.
    QSettings settings = AppSettings();
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString().toStdString(),
              Abs(b));
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File2")).toString().toStdString(), a);

    // Display names depend on the current folder, so the expected menu texts are made with the
    // same folder. The "&1 " and "&2 " in front give each entry its number as the access key.
    const CString cwd(QDir::currentPath().toStdWString());
    const CRecentFileList& list = *app.GetRecentFileList();
    EXPECT_EQ(Item(ID_FILE_MRU_FILE1)->text().toStdWString(),
              L"&1 " + list.GetDisplayName(0, cwd).Str());
    EXPECT_EQ(Item(ID_FILE_MRU_FILE1 + 1)->text().toStdWString(),
              L"&2 " + list.GetDisplayName(1, cwd).Str());
    EXPECT_EQ(Item(ID_FILE_MRU_FILE1 + 1)->statusTip(), QStringLiteral("Open this document"));

    // The ids of the entries are consecutive, so this is the second one, file a. As list is a
    // reference to the application's own list, list[0] shows the new order at once.
    Choose(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(Doc().GetPathName(), CString::FromUtf8(a));
    EXPECT_EQ(list[0], CString::FromUtf8(a)) << "opened again: first";
}

// A name that is not UTF-8 goes from the command line, the recent-file list
// and the settings to the file system as its bytes; the title and the menu
// show its stray bytes escaped.
TEST_F(ShellTest, ANameThatIsNotUtf8IsOpenedShownAndRemembered) {
    const std::string folder = Abs(TestFilePath(".d"));
    // Leftovers have to go first, because copy_file throws when its target already exists.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The escape ends before the "n", which is no hex digit, so it is the single byte E8. In UTF-8
    // that byte must be followed by continuation bytes, and "n" is not one, so the name is invalid
    // there.
    const std::string latin1 = folder + "/sc\xe8ne.txt";
    const std::string plain = folder + "/plain.txt";
    std::filesystem::copy_file(kExample, latin1);
    std::filesystem::copy_file(kExample, plain);

    ASSERT_TRUE(Start({latin1}));
    EXPECT_EQ(Doc().GetWireframeCount(), 7);
    EXPECT_EQ(Doc().GetPathName().ToFileName(), latin1);
    // The doubled backslash makes the title hold the four visible characters \xe8 and not the byte
    // itself.
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("sc\\xe8ne.txt - Oskelt"));
    EXPECT_TRUE(Item(ID_FILE_MRU_FILE1)->text().endsWith(QStringLiteral("/sc\\xe8ne.txt")))
        << Item(ID_FILE_MRU_FILE1)->text().toStdString();

    // File > Open's sequence, then the recent entry of the first file.
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(plain)), nullptr);
    {
        QSettings settings = AppSettings();
        EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString(),
                  QString::fromStdString(plain));
        // Compared as bytes, since converting the name to a QString as UTF-8 would lose the stray
        // byte. The plain name above can be compared as text.
        EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File2")).toByteArray(),
                  QByteArray::fromStdString(latin1));
    }
    Choose(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(Doc().GetPathName().ToFileName(), latin1);
    EXPECT_EQ(Doc().GetWireframeCount(), 7);

    // The next start reads the list back as it was.
    app.ExitInstance();
    // A separate list with the same limit of four reads only what was saved. The latin1 file comes
    // first because it was the last one opened, through the menu.
    CRecentFileList again(4);
    QSettings settings = AppSettings();
    again.ReadList(settings);
    ASSERT_EQ(again.GetSize(), 2);
    EXPECT_EQ(again[0].ToFileName(), latin1);
    EXPECT_EQ(again[1].ToFileName(), plain);
    std::filesystem::remove_all(folder);
}

// A settings file that cannot be written (its folder cannot be made: a file
// is where it belongs); the user hears of it once, not at every open.
TEST_F(ShellTest, ARecentFileListThatCannotBeSavedIsSaidOnce) {
    const QString file = AppSettings().fileName();
    const QString folder = QFileInfo(file).path();
    // The order matters: the settings folder is removed, its parent is made sure of, and then an
    // ordinary file takes the folder's name. For a settings file x/y/z.conf, x/y is now a file, so
    // nothing can be created below it.
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).path()));
    WriteFile(QFile::encodeName(folder).toStdString(), "");
    MessageBoxAnswerer answerer;
    ASSERT_TRUE(Start({kExample}));
    // Start has already opened the file and failed to save the list once. This second open fails
    // to save again, and the count of one message shows that it does so quietly.
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(kExample)), nullptr);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].text, QStringLiteral("Cannot save the list of recent files"));
    EXPECT_EQ(answerer.seen[0].informativeText, QStringLiteral("The settings file \"") + file +
                                                    QStringLiteral("\" cannot be written."));
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Warning);
    EXPECT_EQ(Doc().GetWireframeCount(), 7) << "the file opens all the same";
    // Removes the file that blocks the folder's place, so that the settings folder can be made
    // again later.
    QFile::remove(folder);
}

TEST_F(ShellTest, TheRecentFileListKeepsFourFilesAndANewOneDropsTheOldest) {
    // Six files: the first five fill the stored list, and the sixth is the new one opened later.
    std::vector<std::string> files;
    for (const char* name : {"-1.txt", "-2.txt", "-3.txt", "-4.txt", "-5.txt", "-6.txt"}) {
        files.push_back(Abs(WriteTestFile(ReadFile(kExample), name)));
    }
    {
        // Five entries from an earlier run, most recent first.
        QSettings settings = AppSettings();
        // files[0] becomes File1 and files[4] becomes File5, one entry more than the list holds.
        for (int i = 0; i < 5; ++i) {
            settings.setValue(QStringLiteral("Recent File List/File%1").arg(i + 1),
                              QString::fromStdString(files[static_cast<std::size_t>(i)]));
        }
    }
    ASSERT_TRUE(Start());
    const CRecentFileList& list = *app.GetRecentFileList();
    const auto entries = [&] {
        std::vector<std::string> paths;
        for (int i = 0; i < list.GetSize(); ++i) {
            paths.push_back(list[i].ToUtf8());
        }
        return paths;
    };
    const auto menuEntries = [&] {
        int n = 0;
        for (QAction* item : Menu(QStringLiteral("&File"))->actions()) {
            const UINT id = item->data().toUInt();
            // Counts the visible items whose id is in the recent-file range. An item without data
            // gives id 0 and falls outside it. The condition as a whole chooses between 1 and 0.
            n += item->isVisible() && id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(list.GetMaxSize(), 4);
    // Only the first four are read, so files[4], the oldest, is gone already at start-up.
    EXPECT_EQ(entries(), (std::vector<std::string>(files.begin(), files.begin() + 4)));
    EXPECT_EQ(menuEntries(), 4);

    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(files[5])), nullptr);
    // The new file goes to the front, the others move down by one, and files[3] drops off the end.
    EXPECT_EQ(entries(), (std::vector<std::string>{files[5], files[0], files[1], files[2]}));
    EXPECT_EQ(menuEntries(), 4);
    QSettings settings = AppSettings();
    settings.beginGroup(QStringLiteral("Recent File List"));
    // Five keys were stored before the start, so four now means that the surplus File5 was removed
    // from the settings and not merely ignored.
    EXPECT_EQ(settings.childKeys().size(), 4);
}

} // namespace
