// View > Scene Panel: the file's numbers in fields, live edits that build what
// a file with the edited number builds, refusals that change nothing, and
// Edit > Undo and Redo of complete edits.

#include "platform/window/CDockPane.h"
#include "platform/window/qt/NumberSpinBox.h"
#include "tests/app/desktop/ShellTestFixture.h"
#include "tests/support/TestFiles.h"

#include <QDockWidget>
#include <QImage>
#include <QLineEdit>
#include <QSlider>

#include <cstdlib>
#include <string>

namespace {

// Rows count from zero, so this is the first number of the file's second row. Fields are numbered
// in file order, four head numbers and then eight to a row, which makes it 4 + 8 = 12.
const int kQ2e1 = SceneField::Of(1, SceneField::e1);

// Adds short ways to the panel's fields to the shell's fixture. They go through Frame() at each
// call and keep no pointer, so a test must have called Start() before it uses one.
class ScenePanelTest : public ShellTest {
protected:
    CDockPane& Pane() { return Frame().GetScenePanel().GetPane(); }
    NumberSpinBox* Box(int field) { return Pane().GetSpinBox(field); }
    CString Status() { return Frame().GetMessageBar()->GetPaneText(0); }

    QImage Shown() {
        // The image starts with undefined pixels, and the tests compare whole images, so the
        // comparison relies on PaintInto covering all of it.
        QImage image(Doc().GetPictureSize().cx, Doc().GetPictureSize().cy, QImage::Format_RGB32);
        View().PaintInto(image);
        return image;
    }

    // Types text into a field and presses Enter, as a user does.
    void Type(int field, const QString& text) {
        // The keys go to the line edit inside the spin box. Selecting its text right before typing
        // makes the keys replace the old number; otherwise they would be inserted into it.
        QLineEdit* edit = Box(field)->findChild<QLineEdit*>();
        Box(field)->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

TEST_F(ScenePanelTest, HiddenByDefaultF4ShowsItWithTheFocusOnTheFirstExponent) {
    ASSERT_TRUE(Start({kExample}));
    Activate();
    EXPECT_FALSE(Pane().IsVisible());
    EXPECT_FALSE(Item(ID_VIEW_SCENE_PANEL)->isChecked());
    QTest::keyClick(&Window(), Qt::Key_F4);
    EXPECT_TRUE(Pane().IsVisible());
    // Brings the menu's states up to date before the check mark is read.
    Frame().UpdateCommandUI();
    EXPECT_TRUE(Item(ID_VIEW_SCENE_PANEL)->isChecked());
    EXPECT_TRUE(Box(SceneField::Of(0, SceneField::e1))->hasFocus());
    // The setting is read while the program still runs: showing and hiding the panel must each
    // write it, without waiting for the exit.
    EXPECT_EQ(AppSettings().value(QStringLiteral("Settings/ScenePanel")).toInt(), 1);
    Choose(ID_VIEW_SCENE_PANEL);
    EXPECT_FALSE(Pane().IsVisible());
    EXPECT_EQ(AppSettings().value(QStringLiteral("Settings/ScenePanel")).toInt(), 0);
}

TEST_F(ScenePanelTest, TheSettingsShowThePanelAtStartUp) {
    // Must be written before Start(), which reads it.
    AppSettings().setValue(QStringLiteral("Settings/ScenePanel"), 1);
    ASSERT_TRUE(Start({kExample}));
    EXPECT_TRUE(Pane().IsVisible());
}

// The pane's own close button hides it as the menu does: the next start
// does not show it again.
TEST_F(ScenePanelTest, ClosedByItsOwnButtonItStaysClosedAtTheNextStart) {
    AppSettings().setValue(QStringLiteral("Settings/ScenePanel"), 1);
    ASSERT_TRUE(Start({kExample}));
    Window().show();
    ASSERT_TRUE(Pane().IsVisible());
    auto* dock = qobject_cast<QDockWidget*>(Pane().GetWidget());
    ASSERT_NE(dock, nullptr);
    // Closing the dock widget is what its own button does, and it goes past the menu command. The
    // setting is therefore checked only after the frame has closed, as the next start would find
    // it.
    ASSERT_TRUE(dock->close());
    EXPECT_FALSE(Pane().IsVisible());
    Frame().OnClose();
    ASSERT_FALSE(Window().isVisible());
    EXPECT_EQ(AppSettings().value(QStringLiteral("Settings/ScenePanel")).toInt(), 0);
}

TEST_F(ScenePanelTest, TheFieldsShowTheNumbersOfTheFile) {
    // The rows differ from each other, so that fields swapped between rows would show up.
    const std::string path = WriteTestFile("320 200\n0.02 0.75\n0.5 2 1 1.5 1 8 5 2\n"
                                           "1 1 1 1 1 9 6 3\n0.25 4 2 1 1 8 5 2\n");
    ASSERT_TRUE(Start({path}));
    // In the order of the field numbers, which is that of the file. Row q starts at 4 + 8q: e2 of
    // row 2 is field 4 + 16 + 1 = 21 and holds 4.
    const double expected[SceneField::kCount] = {320,  200, 0.02, 0.75, 0.5, 2, 1, 1.5, 1, 8,
                                                 5,    2,   1,    1,    1,   1, 1, 9,   6, 3,
                                                 0.25, 4,   2,    1,    1,   8, 5, 2};
    for (int field = 0; field < SceneField::kCount; ++field) {
        SCOPED_TRACE(SceneField::NameOf(field));
        EXPECT_EQ(Pane().GetValue(field), expected[field]);
        EXPECT_FALSE(Box(field)->toolTip().isEmpty());
        EXPECT_FALSE(Box(field)->statusTip().isEmpty());
        EXPECT_TRUE(Box(field)->isEnabled());
        // The head fields are ruled out before PartOf is asked about them. That leaves e1 and e2
        // of three rows, so six fields have a slider and the others must have none.
        const bool exponent = field >= 4 && SceneField::PartOf(field) <= SceneField::e2;
        EXPECT_EQ(Pane().GetSlider(field) != nullptr, exponent);
    }
    // The slider checked next has a logarithmic scale: log(400) / log(500) is about 5.991 / 6.215
    // = 0.964, which is position 964 of 1000.
    EXPECT_EQ(Box(SceneField::kR)->text(), QStringLiteral("0.02"));
    // The slider of 4 stands at log(4 / 0.01) / log(5 / 0.01) of its way.
    EXPECT_EQ(Pane().GetSlider(SceneField::Of(2, SceneField::e2))->value(), 964);
}

TEST_F(ScenePanelTest, AnEditDrawsThePictureOfAFileWithThatNumber) {
    ASSERT_TRUE(Start({kExample}));
    Type(kQ2e1, QStringLiteral("0.3"));
    Type(SceneField::Of(2, SceneField::meridians), QStringLiteral("12"));
    EXPECT_EQ(Doc().GetNumbers()[kQ2e1], 0.3);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Title().ToUtf8().substr(0, 1), "*");
    // Taken now, because opening the file below replaces the document that the view paints.
    const QImage edited = Shown();

    std::string text = ReadFile(kExample);
    // A row is 15 characters and a line feed, so 16 past the start of the first row is the first
    // number of the second, its e1.
    const std::size_t second = text.find("1 1 1 1 1 8 5 2\n") + 16;
    text.replace(second, 1, "0.3");
    // Searched from the end of the text as already changed, since the longer number above has
    // shifted what follows. The 8 found is the meridians of the last row.
    text.replace(text.rfind("8 5 2"), 1, "12");
    // With the flag still set, opening another file would ask about the unsaved changes, and
    // nothing here answers that question.
    Doc().SetModifiedFlag(FALSE);
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(WriteTestFile(text))), nullptr);
    EXPECT_EQ(Shown(), edited);
    // The equality above would also hold if the edits changed nothing visible, so the unedited
    // example must give a different picture.
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(kExample)), nullptr);
    EXPECT_NE(Shown(), edited) << "the edit changed the picture";
}

// The arrows step in the decimals of the number and of the step, so that the
// file saved says what a user counted: 20 steps of 0.05 from 1 are 2.
TEST_F(ScenePanelTest, StepsAreInTheDecimalsOfTheNumberAndTheStep) {
    ASSERT_TRUE(Start({kExample}));
    // The step depends on the field: 0.05 for e1 and sx, 0.001 for r and 0.1 for d. A number with
    // more decimals than the step keeps them: 0.3333 + 0.05 is 0.3833.
    const struct {
        int field;
        const char* from;
        int steps; // one key press each
        double to;
        const char* shown;
    } cases[] = {
        {kQ2e1, "1", 20, 2, "2"},
        {SceneField::kR, "0.01", 7, 0.017, "0.017"},
        {SceneField::kD, "0.5", 3, 0.8, "0.8"},
        {SceneField::Of(2, SceneField::sx), "2", -30, 0.5, "0.5"},
        {kQ2e1, "0.3333", 1, 0.3833, "0.3833"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // Each case sets its own start, so a field used twice does not depend on where the earlier
        // case left it.
        Type(c.field, QString::fromLatin1(c.from));
        QLineEdit* edit = Box(c.field)->findChild<QLineEdit*>();
        for (int i = 0; i < std::abs(c.steps); ++i) {
            QTest::keyClick(edit, c.steps > 0 ? Qt::Key_Up : Qt::Key_Down);
        }
        QTest::keyClick(edit, Qt::Key_Return);
        // The comparison is exact on purpose. Adding 0.05 in binary twenty times would gather
        // rounding errors, so each step has to land on the double nearest to the decimal number.
        EXPECT_EQ(Doc().GetNumbers()[static_cast<std::size_t>(c.field)], c.to);
        EXPECT_EQ(Box(c.field)->text().toStdString(), c.shown);
    }
}

// Ctrl+Z and Ctrl+Shift+Z are Edit > Undo and Redo also while a field has the
// keyboard focus, as it has right after an edit: the field's text has no
// undo of its own that would swallow them.
TEST_F(ScenePanelTest, UndoAndRedoKeysWorkWhileAFieldHasTheFocus) {
    ASSERT_TRUE(Start({kExample}));
    // The window is shown and activated because focusWidget() below gives null while no window of
    // the program has the focus.
    Window().show();
    Activate();
    QTest::keyClick(&Window(), Qt::Key_F4);
    Type(kQ2e1, QStringLiteral("0.3"));
    ASSERT_EQ(Doc().GetNumbers()[kQ2e1], 0.3);
    ASSERT_TRUE(Box(kQ2e1)->hasFocus());
    // Where the window system sends the keys.
    QWidget* edit = QApplication::focusWidget();
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetNumbers()[kQ2e1], 1);
    // Undo is back at the file's numbers, so the document counts as unmodified again.
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Box(kQ2e1)->text(), QStringLiteral("1"));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Doc().GetNumbers()[kQ2e1], 0.3);
    EXPECT_EQ(Box(kQ2e1)->text(), QStringLiteral("0.3"));
}

// A number typed after an Undo, applied as it is typed but not yet confirmed
// with Enter, is an edit of its own: Redo has nothing to redo over it, and
// Undo takes it back in one step.
TEST_F(ScenePanelTest, AnEditTypedAfterAnUndoIsNotLostToRedo) {
    ASSERT_TRUE(Start({kExample}));
    Window().show();
    Activate();
    QTest::keyClick(&Window(), Qt::Key_F4);
    Type(kQ2e1, QStringLiteral("0.3"));
    QWidget* edit = QApplication::focusWidget();
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Doc().GetNumbers()[kQ2e1], 1);

    Box(kQ2e1)->findChild<QLineEdit*>()->selectAll();
    // There is no Enter here: the number reaches the document while the edit is still open.
    QTest::keyClicks(edit, QStringLiteral("0.7"));
    ASSERT_EQ(Doc().GetNumbers()[kQ2e1], 0.7);
    // The new edit has cut off the 0.3 that Undo had left to be redone. The key pressed next must
    // therefore leave 0.7 alone.
    EXPECT_FALSE(Item(ID_EDIT_REDO)->isEnabled());
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Doc().GetNumbers()[kQ2e1], 0.7);
    EXPECT_EQ(Box(kQ2e1)->text(), QStringLiteral("0.7"));

    // One Undo takes back the whole open edit, to 1 and not to some half-typed number. The Redo
    // after it brings 0.7, not the older 0.3.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetNumbers()[kQ2e1], 1);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Doc().GetNumbers()[kQ2e1], 0.7);
}

TEST_F(ScenePanelTest, ARefusedValueIsRedWithTheLoadersReasonAndChangesNothing) {
    ASSERT_TRUE(Start({kExample}));
    const QImage before = Shown();
    const int meridians = SceneField::Of(1, SceneField::meridians);
    Type(meridians, QStringLiteral("-1"));
    EXPECT_TRUE(Pane().IsRefused(meridians));
    EXPECT_EQ(Box(meridians)->palette().color(QPalette::Text), QColor(Qt::red));
    // The reason names the line on which the number stands in the example file.
    EXPECT_EQ(Status(), CString(L"line 8: the number of meridians is negative"));
    EXPECT_EQ(Doc().GetNumbers()[meridians], 8);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Shown(), before);
    // Refreshes the menu before Undo is read: a refused value must not leave a step in the
    // history.
    Frame().UpdateCommandUI();
    EXPECT_FALSE(Item(ID_EDIT_UNDO)->isEnabled());
    // A value taken clears the red.
    Type(meridians, QStringLiteral("9"));
    EXPECT_FALSE(Pane().IsRefused(meridians));
    EXPECT_EQ(Doc().GetNumbers()[meridians], 9);
}

TEST_F(ScenePanelTest, ASliderDragIsOneStepOfUndo) {
    ASSERT_TRUE(Start({kExample}));
    QSlider* slider = Pane().GetSlider(kQ2e1);
    const SceneNumbers original = Doc().GetNumbers();
    // Pressing and releasing the slider mark the start and end of the drag; the three values set
    // between them must make one step together.
    slider->setSliderDown(true);
    for (int position : {300, 400, 500}) {
        slider->setValue(position);
        // The scale is logarithmic from 0.01 to 5, so position 500, halfway, stands for about 0.01
        // * sqrt(500) = 0.22.
        EXPECT_EQ(Doc().GetNumbers()[kQ2e1], CDockPane::SliderValue(position, 0.01, 5))
            << "live while dragging";
    }
    slider->setSliderDown(false);
    // Kept as copies, to compare the whole set of numbers with what each Undo and Redo brings
    // back.
    const SceneNumbers dragged = Doc().GetNumbers();
    Type(SceneField::kD, QStringLiteral("2"));
    const SceneNumbers typed = Doc().GetNumbers();

    Choose(ID_EDIT_UNDO);
    EXPECT_TRUE(SceneField::Same(Doc().GetNumbers(), dragged));
    EXPECT_EQ(Pane().GetValue(SceneField::kD), 0.5);
    // The first Undo took back the typed 2; this one passes over all three slider positions at
    // once, to the 1 of the file.
    Choose(ID_EDIT_UNDO);
    EXPECT_TRUE(SceneField::Same(Doc().GetNumbers(), original));
    EXPECT_EQ(Pane().GetValue(kQ2e1), 1);
    EXPECT_FALSE(Doc().IsModified()) << "back at the file's numbers";
    EXPECT_FALSE(Item(ID_EDIT_UNDO)->isEnabled());
    Activate();
    // The two redo keys take turns, so both are shown to walk the same history.
    QTest::keyClick(&Window(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(SceneField::Same(Doc().GetNumbers(), dragged));
    QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(SceneField::Same(Doc().GetNumbers(), typed));
    EXPECT_FALSE(Item(ID_EDIT_REDO)->isEnabled());

    // Save keeps the history; New clears it.
    Choose(ID_EDIT_UNDO);
    EXPECT_TRUE(Item(ID_EDIT_UNDO)->isEnabled());
    // Clears the unsaved state without writing the example file, so that New goes ahead without a
    // question.
    Doc().SetModifiedFlag(FALSE);
    Choose(ID_FILE_NEW);
    EXPECT_FALSE(Item(ID_EDIT_UNDO)->isEnabled());
    EXPECT_FALSE(Item(ID_EDIT_REDO)->isEnabled());
}

TEST_F(ScenePanelTest, ASceneThatCannotBeEditedGraysTheFields) {
    {
        // Has to exist before Start(), which brings up a message box about the file: its second
        // line has one number instead of two.
        MessageBoxAnswerer answerer;
        ASSERT_TRUE(Start({WriteTestFile("640 480\n0.01\n")}));
        EXPECT_EQ(answerer.seen.size(), 1U);
    }
    EXPECT_FALSE(Box(kQ2e1)->isEnabled());
    EXPECT_FALSE(Pane().GetSlider(kQ2e1)->isEnabled());
    // Save is grayed along with the fields, as there are no numbers to write.
    EXPECT_FALSE(Item(ID_FILE_SAVE)->isEnabled());
}

} // namespace
