// View > Reload on Change: the scene follows its file through every way an
// editor saves, a half-written file says so in the status bar and keeps the
// last picture, and the camera stays where the user left it.
//
// The watcher reacts within a fraction of a second; the waits below are
// generous limits, not measures of speed.

#include "platform/window/CRecentFileList.h"
#include "platform/window/CStatusBar.h"
#include "tests/app/desktop/ShellTestFixture.h"

#include <QFileDialog>
#include <QImage>
#include <QSettings>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kWait = 10000;

// A scene whose r tells one save from another; its sizes stay.
std::string Scene(double r, const char* third = "1 1 1 1 1 8 5 2") {
    return "640 480\n" + std::to_string(r) + " 0.5\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n" +
           std::string(third) + "\n";
}

void WriteInPlace(const std::string& path, const std::string& bytes) {
    WriteFile(path, bytes);
}

// As vim and most IDEs save: a new file renamed over the old one.
void WriteAndRename(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".new";
    WriteInPlace(temporary, bytes);
    fs::rename(temporary, path);
}

void DeleteAndWrite(const std::string& path, const std::string& bytes) {
    fs::remove(path);
    WriteInPlace(path, bytes);
}

class ReloadTest : public ShellTest {
protected:
    void StartOn(const std::string& bytes) {
        m_path = Abs(WriteTestFile(bytes));
        ASSERT_TRUE(Start({m_path}));
        ASSERT_EQ(Doc().GetWireframeCount(), 7);
    }

    bool WaitForR(double r) {
        return QTest::qWaitFor([&] { return Doc().GetR() == r; }, kWait);
    }

    CString Status() { return Frame().GetMessageBar()->GetPaneText(0); }

    // Paints the window now and gives the picture it shows.
    QImage Shown() {
        QImage image(Doc().GetPictureSize().cx, Doc().GetPictureSize().cy, QImage::Format_RGB32);
        View().PaintInto(image);
        return image;
    }

    std::string m_path;
};

TEST_F(ReloadTest, FollowsTheFileThroughEveryKindOfSaveAndEverySave) {
    StartOn(Scene(0.01));
    EXPECT_TRUE(Frame().IsReloadOnChange());
    // Each kind of save after each other kind: a save in place after a rename
    // or a new file reaches a file the watch was not laid on at first.
    using Save = void (*)(const std::string&, const std::string&);
    const struct {
        const char* name;
        Save save;
    } inPlace{"in place", WriteInPlace}, renamed{"renamed over", WriteAndRename},
        recreated{"deleted and written again", DeleteAndWrite};
    const decltype(inPlace) saves[] = {inPlace, inPlace,   renamed, inPlace, recreated,
                                       inPlace, recreated, renamed, renamed, recreated};
    int n = 1;
    for (const auto& save : saves) {
        SCOPED_TRACE(testing::Message() << "save " << n << ", " << save.name);
        const double r = ++n / 100.0;
        save.save(m_path, Scene(r));
        ASSERT_TRUE(WaitForR(r));
        EXPECT_EQ(Doc().GetWireframeCount(), 7);
        EXPECT_EQ(Status(), CString(L"Ready"));
        EXPECT_EQ(Doc().GetPathName(), CString::FromUtf8(m_path));
    }
    EXPECT_EQ(app.GetRecentFileList()->GetSize(), 1) << "a reload opens no other file";
}

// The watch moves to the new file of a rename-over save even when the old
// file lives on (a second link to it, as a backup or a snapshot keeps), so
// that a later write in place, which the folder does not see, is followed.
TEST_F(ReloadTest, AfterARenameOverSaveAWriteInPlaceOfTheNewFileIsFollowed) {
    StartOn(Scene(0.01));
    const std::string old = m_path + ".old";
    fs::create_hard_link(m_path, old);
    WriteAndRename(m_path, Scene(0.02));
    ASSERT_TRUE(WaitForR(0.02));
    WriteInPlace(m_path, Scene(0.03));
    EXPECT_TRUE(WaitForR(0.03)) << "the write in place of the new file";
    WriteInPlace(old, Scene(0.04));
    QTest::qWait(3 * FileWatcher::kMaxDelayMilliseconds);
    EXPECT_EQ(Doc().GetR(), 0.03) << "the old file is no longer the scene";
    fs::remove(old);
}

TEST_F(ReloadTest, ACorruptSaveKeepsTheLastPictureAndSaysWhyUntilAGoodOneLoads) {
    StartOn(Scene(0.01));
    View().OnMouseWheel(0, WHEEL_DELTA, CPoint());
    const QImage before = Shown();
    MessageBoxAnswerer answerer;
    WriteInPlace(m_path, "640 480\n0.02 0.5\n1 1 1 1 1 8 5 2\n1 1 1 1\n1 1 1 1 1 8 5 2\n");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return Status() == CString(L"File is corrupt or has invalid format: "
                                       L"line 4: expected 8 numbers, found 4");
        },
        kWait))
        << Status().ToUtf8();
    EXPECT_TRUE(answerer.seen.empty()) << "no message box";
    EXPECT_EQ(Doc().GetWireframeCount(), 7);
    EXPECT_EQ(Doc().GetR(), 0.01);
    EXPECT_EQ(Shown(), before) << "the last picture stays";

    // As an editor that empties the file before it writes leaves it a moment.
    WriteInPlace(m_path, "");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return Status() == CString(L"File is corrupt or has invalid format: the file is empty");
        },
        kWait))
        << Status().ToUtf8();
    EXPECT_EQ(Doc().GetWireframeCount(), 7);
    EXPECT_EQ(Shown(), before);

    WriteInPlace(m_path, Scene(0.03));
    ASSERT_TRUE(WaitForR(0.03));
    EXPECT_EQ(Status(), CString(L"Ready"));
    EXPECT_TRUE(answerer.seen.empty());
}

TEST_F(ReloadTest, ADeletedFileIsSaidInTheStatusBarAndTheSceneStays) {
    StartOn(Scene(0.01));
    MessageBoxAnswerer answerer;
    fs::remove(m_path);
    const CString said =
        CString::FromUtf8("Cannot open the file \"" + m_path + "\": No such file or directory");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Status() == said; }, kWait)) << Status().ToUtf8();
    EXPECT_EQ(Doc().GetWireframeCount(), 7);
    EXPECT_TRUE(answerer.seen.empty());
    EXPECT_EQ(Title(), CString::FromUtf8(fs::path(m_path).filename().string() + " - Oskelt"));

    WriteInPlace(m_path, Scene(0.02));
    ASSERT_TRUE(WaitForR(0.02));
    EXPECT_EQ(Status(), CString(L"Ready"));
}

// Rotation, distance, zNear and zFar stay for a scene of the same sizes; a
// scene of another size or another picture places the camera as Open does,
// turned as the user turned it.
TEST_F(ReloadTest, TheCameraStaysForTheSameSizesAndIsPlacedAgainOtherwise) {
    StartOn(Scene(0.01));
    Drag(View(), 40, -10);
    View().OnMouseWheel(0, 2 * WHEEL_DELTA, CPoint());
    const Camera moved = View().GetCamera();

    WriteAndRename(m_path, Scene(0.02, "1 1 1 1 1 12 9 3"));
    ASSERT_TRUE(WaitForR(0.02));
    EXPECT_EQ(View().GetRotation(), moved.GetRotation());
    EXPECT_EQ(View().GetDistance(), moved.GetDistance());
    EXPECT_EQ(View().GetZNear(), moved.GetZNear());
    EXPECT_EQ(View().GetZFar(), moved.GetZFar());

    const struct {
        const char* name;
        std::string bytes;
        double r;
    } others[] = {
        {"another scene size", Scene(0.03, "1 1 2 1 1 8 5 2"), 0.03},
        {"another picture size",
         "500 400\n0.04 0.5\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n1 1 2 1 1 8 5 2\n", 0.04},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.name);
        WriteAndRename(m_path, other.bytes);
        ASSERT_TRUE(WaitForR(other.r));
        Camera placed;
        placed.SetViewport(Camera::ComputeViewport(Doc().GetPictureSize()));
        placed.Initialize(Doc().GetSceneSize());
        EXPECT_EQ(View().GetRotation(), moved.GetRotation());
        EXPECT_EQ(View().GetDistance(), placed.GetDistance());
        EXPECT_EQ(View().GetZNear(), placed.GetZNear());
        EXPECT_EQ(View().GetZFar(), placed.GetZFar());
        EXPECT_EQ(View().GetProjection(), placed.GetProjection());
        EXPECT_EQ(View().GetTotalSize(), Doc().GetPictureSize());
        EXPECT_EQ(Shown().size(), QSize(Doc().GetPictureSize().cx, Doc().GetPictureSize().cy));
    }
}

TEST_F(ReloadTest, TurnedOffItFollowsNothingAndTheSettingsRememberIt) {
    StartOn(Scene(0.01));
    Choose(ID_VIEW_RELOAD_ON_CHANGE);
    EXPECT_FALSE(Frame().IsReloadOnChange());
    EXPECT_FALSE(Item(ID_VIEW_RELOAD_ON_CHANGE)->isChecked());
    {
        QSettings settings = AppSettings();
        EXPECT_EQ(settings.value(QStringLiteral("Settings/ReloadOnChange")).toInt(), 0);
    }
    WriteInPlace(m_path, Scene(0.02));
    QTest::qWait(3 * FileWatcher::kMaxDelayMilliseconds);
    EXPECT_EQ(Doc().GetR(), 0.01) << "not followed";

    // Turned on again, it catches up with the change it missed.
    Choose(ID_VIEW_RELOAD_ON_CHANGE);
    EXPECT_TRUE(Item(ID_VIEW_RELOAD_ON_CHANGE)->isChecked());
    ASSERT_TRUE(WaitForR(0.02));

    Choose(ID_VIEW_RELOAD_ON_CHANGE);
    app.ExitInstance();
    ASSERT_TRUE(Start({m_path}));
    EXPECT_FALSE(Frame().IsReloadOnChange()) << "read from the settings at start-up";
    EXPECT_FALSE(Item(ID_VIEW_RELOAD_ON_CHANGE)->isChecked());
    EXPECT_FALSE(Frame().GetFileWatcher().IsActive());
}

// A change while File > Open shows its message box about the file waits
// until the box is gone: the document is being read under it.
// A change while a dialog of the window is open waits for it: no question
// about unsaved changes comes up on top of File > Save As, whose save would
// then write what the answer left. Save As writes the edits; the file
// changed by another keeps its change.
TEST_F(ReloadTest, AChangeWhileADialogIsOpenWaitsForIt) {
    StartOn(Scene(0.01));
    SceneNumbers numbers = Doc().GetNumbers();
    numbers[SceneField::kR] = 0.03;
    CString reason;
    ASSERT_TRUE(Frame().ApplySceneNumbers(numbers, reason)) << reason.ToUtf8();
    ASSERT_TRUE(Doc().IsModified());
    const std::string other = Abs(TestFilePath(".saved-as.txt"));
    fs::remove(other);
    MessageBoxAnswerer answerer;
    WhenModal<QFileDialog> dialog([&](QFileDialog& d) {
        d.selectFile(QString::fromStdString(other));
        WriteInPlace(m_path, Scene(0.02));
        QTest::qWait(3 * FileWatcher::kMaxDelayMilliseconds);
        EXPECT_TRUE(answerer.seen.empty()) << "a question under the dialog";
        EXPECT_EQ(Doc().GetR(), 0.03);
        static_cast<QDialog&>(d).accept();
    });
    Choose(ID_FILE_SAVE_AS);
    ASSERT_TRUE(dialog.ran);
    std::string edited = Scene(0.01);
    edited.replace(edited.find("0.010000"), 8, "0.03");
    EXPECT_EQ(ReadFile(other), edited);
    EXPECT_EQ(ReadFile(m_path), Scene(0.02));
    EXPECT_EQ(Doc().GetPathName().ToFileName(), other);
    QTest::qWait(3 * FileWatcher::kMaxDelayMilliseconds);
    EXPECT_EQ(Doc().GetR(), 0.03);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_TRUE(answerer.seen.empty());
}

TEST_F(ReloadTest, AChangeDuringAnOpensMessageBoxWaitsForIt) {
    StartOn(Scene(0.01));
    const std::string corrupt = "1 1\n";
    WriteInPlace(m_path, corrupt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(Status() == CString(L"Ready")); }, kWait));
    WhenModal<QMessageBox> box([&](QMessageBox& b) {
        WriteInPlace(m_path, Scene(0.02));
        QTest::qWait(3 * FileWatcher::kMaxDelayMilliseconds);
        EXPECT_EQ(Doc().GetWireframeCount(), 0) << "no reload under the box";
        b.accept();
    });
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(m_path)), nullptr);
    ASSERT_TRUE(box.ran);
    ASSERT_TRUE(WaitForR(0.02));
    EXPECT_EQ(Doc().GetWireframeCount(), 7);
}

} // namespace
