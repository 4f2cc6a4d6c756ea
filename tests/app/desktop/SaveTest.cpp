// File > Save and Save As, the "*" of unsaved changes in the title, and the
// question before New, Open, a drop, a reload or closing would lose them.

#include "platform/window/FileWatcher.h"
#include "scene/SceneWriter.h"
#include "tests/app/desktop/ShellTestFixture.h"
#include "tests/support/TestFiles.h"

#include <QFileDialog>
#include <QMessageBox>

#include <string>

namespace {

constexpr int kWait = 10000;

// The example with a remark, CR LF line ends and no final newline.
const std::string kDressed = "// dressed\r\n640 480 pixels\r\n0.01 0.5\r\n"
                             "1 1 1 1 1 8 5 2\r\n1 1 1 1 1 8 5 2\r\n1 1 1 1 1 8 5 2";

class SaveTest : public ShellTest {
protected:
    void StartOn(const std::string& bytes) {
        m_path = Abs(WriteTestFile(bytes));
        ASSERT_TRUE(Start({m_path}));
        ASSERT_EQ(Doc().GetWireframeCount(), 7);
    }

    // An edit of r as the panel makes one.
    void EditR(double r) {
        SceneNumbers numbers = Doc().GetNumbers();
        numbers[SceneField::kR] = r;
        CString reason;
        ASSERT_TRUE(Doc().ApplyNumbers(numbers, reason)) << reason.ToUtf8();
        Frame().OnUpdateFrameTitle(TRUE);
    }

    // Runs command while the question about unsaved changes is answered with
    // button; false when no question came.
    bool Answering(QMessageBox::StandardButton button, const std::function<void()>& command) {
        WhenModal<QMessageBox> box([&](QMessageBox& b) {
            EXPECT_EQ(b.text().toStdString(), "Save changes to \"" + m_title + "\"?");
            EXPECT_EQ(b.icon(), QMessageBox::Question);
            ASSERT_NE(b.button(button), nullptr);
            b.button(button)->click();
        });
        command();
        return box.ran;
    }

    std::string m_path;
    std::string m_title;
};

TEST_F(SaveTest, SaveWritesOnlyTheChangedNumbersAndClearsTheStar) {
    StartOn(kDressed);
    m_title = std::filesystem::path(m_path).filename().string();
    EXPECT_EQ(Title().ToUtf8(), m_title + " - Oskelt");
    EditR(0.25);
    EXPECT_EQ(Title().ToUtf8(), "*" + m_title + " - Oskelt");
    Activate();
    QTest::keyClick(&Window(), Qt::Key_S, Qt::ControlModifier);
    std::string expected = kDressed;
    expected.replace(expected.find("0.01"), 4, "0.25");
    EXPECT_EQ(ReadFile(m_path), expected);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Title().ToUtf8(), m_title + " - Oskelt");
}

TEST_F(SaveTest, SaveAsOfANewSceneWritesItsHeaderAndTakesTheName) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Item(ID_FILE_SAVE)->isEnabled());
    EditR(0.5);
    const std::string path = Abs(TestFilePath(".txt"));
    std::filesystem::remove(path);
    WhenModal<QFileDialog> dialog([&](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Save As"));
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
        d.selectFile(QString::fromStdString(path));
        static_cast<QDialog&>(d).accept();
    });
    Activate();
    QTest::keyClick(&Window(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(dialog.ran);
    std::string expected = SceneWriter::NewScene();
    expected.replace(expected.find("0.01"), 4, "0.5");
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(Doc().GetPathName().ToUtf8(), path);
    EXPECT_EQ(Title().ToUtf8(), std::filesystem::path(path).filename().string() + " - Oskelt");
}

// Ctrl+S of a scene without a file asks for a name as Save As does, and the
// file it names is followed from then on as an opened one is.
TEST_F(SaveTest, TheFileThatTheFirstSaveOfANewSceneNamesIsFollowed) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Frame().IsReloadOnChange());
    EditR(0.5);
    const std::string path = Abs(TestFilePath(".txt"));
    std::filesystem::remove(path);
    WhenModal<QFileDialog> dialog([&](QFileDialog& d) {
        d.selectFile(QString::fromStdString(path));
        static_cast<QDialog&>(d).accept();
    });
    Activate();
    QTest::keyClick(&Window(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(dialog.ran);
    ASSERT_EQ(Doc().GetPathName().ToUtf8(), path);
    EXPECT_FALSE(Doc().IsModified());

    WriteFile(path, "640 480\n0.125 0.5\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Doc().GetR() == 0.125; }, kWait));
    EXPECT_EQ(Doc().GetPictureSize(), CSize(640, 480));
}

TEST_F(SaveTest, NewOpenAndADropAskAboutUnsavedChanges) {
    StartOn(kDressed);
    m_title = std::filesystem::path(m_path).filename().string();
    const std::string other = Abs(WriteTestFile(kDressed, "-other.txt"));

    // Cancel: everything stays as it was.
    EditR(0.25);
    EXPECT_TRUE(Answering(QMessageBox::Cancel, [&] { Choose(ID_FILE_NEW); }));
    EXPECT_TRUE(
        Answering(QMessageBox::Cancel, [&] { Frame().OnDropFiles({CString::FromUtf8(other)}); }));
    EXPECT_EQ(Doc().GetPathName().ToUtf8(), m_path);
    EXPECT_EQ(Doc().GetR(), 0.25);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(ReadFile(m_path), kDressed);

    // Save: the edits are written, then the other file opens.
    EXPECT_TRUE(
        Answering(QMessageBox::Save, [&] { Frame().OnDropFiles({CString::FromUtf8(other)}); }));
    EXPECT_NE(ReadFile(m_path).find("0.25 0.5"), std::string::npos);
    EXPECT_EQ(Doc().GetPathName().ToUtf8(), other);
    EXPECT_FALSE(Doc().IsModified());

    // Discard: New goes ahead and the file keeps what it had.
    m_path = other;
    m_title = std::filesystem::path(other).filename().string();
    EditR(0.75);
    EXPECT_TRUE(Answering(QMessageBox::Discard, [&] { Choose(ID_FILE_NEW); }));
    EXPECT_TRUE(Doc().GetPathName().IsEmpty());
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(ReadFile(other), kDressed);

    // Nothing edited: no question.
    EXPECT_FALSE(Answering(QMessageBox::Cancel, [&] { Choose(ID_FILE_NEW); }));
}

TEST_F(SaveTest, ClosingAsksAboutUnsavedChanges) {
    StartOn(kDressed);
    m_title = std::filesystem::path(m_path).filename().string();
    Window().show();
    EditR(0.25);
    EXPECT_TRUE(Answering(QMessageBox::Cancel, [&] { Frame().OnClose(); }));
    EXPECT_TRUE(Window().isVisible());
    EXPECT_TRUE(Answering(QMessageBox::Discard, [&] { Frame().OnClose(); }));
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(ReadFile(m_path), kDressed);
}

TEST_F(SaveTest, TheReloadFollowsOthersChangesNotTheProgramsOwnSave) {
    StartOn(kDressed);
    m_title = std::filesystem::path(m_path).filename().string();
    ASSERT_TRUE(Frame().IsReloadOnChange());
    EditR(0.25);
    Choose(ID_FILE_SAVE);
    // Edited again after the save: a reload of the save would ask about them.
    EditR(0.5);
    {
        MessageBoxAnswerer answerer;
        QTest::qWait(3 * FileWatcher::kMaxDelayMilliseconds);
        EXPECT_TRUE(answerer.seen.empty());
    }
    EXPECT_EQ(Doc().GetR(), 0.5);
    EXPECT_TRUE(Doc().IsModified());

    // Another program's change asks; Discard reloads it.
    WhenModal<QMessageBox> box([&](QMessageBox& b) { b.button(QMessageBox::Discard)->click(); });
    WriteFile(m_path, "640 480\n0.125 0.5\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Doc().GetR() == 0.125; }, kWait));
    EXPECT_TRUE(box.ran);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Title().ToUtf8(), m_title + " - Oskelt");
}

} // namespace
