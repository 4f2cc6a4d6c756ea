// The desktop shell's commands and keys: what reaches the view and the
// application, the bars, help and the controls.

#include "tests/app/desktop/IsIdentity.h"
#include "tests/app/desktop/ShellTestFixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

namespace {

// ---------------------------------------------------------------- commands

TEST_F(ShellTest, CommandsReachTheViewAndTheApplicationByTheirIds) {
    ASSERT_TRUE(Start({kExample}));
    // The drag turns the scene first, and the assertion makes sure of it. Otherwise Initialize
    // could do nothing and the identity check after it would still pass.
    Drag(View(), 30, 0);
    ASSERT_FALSE(IsIdentity(View().GetRotation()));
    Choose(ID_VIEW_INITIALIZE);
    EXPECT_TRUE(IsIdentity(View().GetRotation())) << "the view's View > Initialize";

    // Set up before the command is chosen, because a modal box holds the caller until it is
    // closed. The handler therefore has to press OK itself, or the test would never get past
    // Choose.
    WhenModal<QDialog> about([](QDialog& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("About Oskelt"));
        QStringList texts;
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            texts << label->text();
        }
        // The two literals are joined at compile time, so OSKELT_PROJECT_VERSION has to be a
        // string literal. The match is on a whole label, not on part of one.
        EXPECT_TRUE(texts.contains(QStringLiteral("Oskelt " OSKELT_PROJECT_VERSION)))
            << texts.join(",").toStdString();
        for (QPushButton* button : box.findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("OK")) {
                button->click();
            }
        }
    });
    Choose(ID_APP_ABOUT);
    EXPECT_TRUE(about.ran) << "the application's Help > About";

    // Exit comes last because it closes the window that the earlier steps need.
    Choose(ID_APP_EXIT);
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(ShellTest, F6AndShiftF6ChangeNothing) {
    ASSERT_TRUE(Start({kExample}));
    Activate();
    // Moves the camera off its starting position, so that a key which reset the view would show up
    // as well as one which turned it.
    Drag(View(), 10, 5);
    const Matrix4 rotation = View().GetRotation();
    const double distance = View().GetDistance();
    MessageBoxAnswerer answerer;
    // The keys go both to the window and to the view's client widget, since a key handler could
    // sit at either place.
    QTest::keyClick(&Window(), Qt::Key_F6);
    QTest::keyClick(&Window(), Qt::Key_F6, Qt::ShiftModifier);
    QTest::keyClick(View().GetClientWidget(), Qt::Key_F6);
    // Exact comparison is right here: if nothing touches the camera, the numbers are not
    // recomputed and cannot differ by rounding.
    EXPECT_EQ(View().GetRotation(), rotation);
    EXPECT_EQ(View().GetDistance(), distance);
    EXPECT_EQ(Doc().GetWireframeCount(), 7);
    EXPECT_EQ(Title(), CString(L"three-spheres.txt - Oskelt"));
    EXPECT_TRUE(answerer.seen.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The picture has the keyboard once the window shows, and keys typed into
// the window reach it there.
TEST_F(ShellTest, TheViewHasTheKeyboardAndItsKeysTurnTheScene) {
    ASSERT_TRUE(Start({kExample}));
    Activate();
    EXPECT_EQ(QApplication::focusWidget(), View().GetWidget());
    // Sent to the native window, so Qt passes the key on to whichever widget has the focus. A
    // click on the widget itself would reach it without the focus and prove less.
    QTest::keyClick(Window().windowHandle(), Qt::Key_Right);
    QTest::keyClick(Window().windowHandle(), Qt::Key_Plus);
    // A second view of the same document serves as the yardstick. One Right key must turn the
    // scene like a drag of 10 pixels, and one Plus must move the camera like one wheel notch of
    // 120. The document is set before InitializeCamera so that both cameras start from the same
    // scene.
    COskeltView mouse;
    mouse.SetDocument(&Doc());
    mouse.InitializeCamera();
    Drag(mouse, 10, 0);
    mouse.OnMouseWheel(0, 120, CPoint());
    EXPECT_EQ(View().GetRotation(), mouse.GetRotation());
    EXPECT_EQ(View().GetDistance(), mouse.GetDistance());
}

// Help > Keyboard and Mouse, from F1 and from the menu: the controls of the
// mouse and of the picture, and every key of the accelerator table that does
// something.
TEST_F(ShellTest, F1AndTheHelpMenuShowTheControls) {
    ASSERT_TRUE(Start({kExample}));
    // The expected keys come from the live accelerator table, so a new shortcut with a working
    // command has to appear in the help too. Entries whose command nobody handles are left out.
    std::vector<QString> accelerators;
    for (const QAction* action : Frame().GetAcceleratorActions()) {
        if (Frame().IsCommandHandled(action->data().toUInt())) {
            accelerators.push_back(action->shortcut().toString(QKeySequence::PortableText));
        }
    }
    // Without a lower bound, an empty table would let the loop over the accelerators pass with
    // nothing checked.
    ASSERT_GE(accelerators.size(), 4u);
    // Modeless: the keys can be tried while it is open, and F1 or the menu
    // again bring the same window to the front.
    const auto keysWindow = [&]() -> QDialog* {
        // Asked afresh at each call, so a replaced dialog would show as a different pointer below.
        // The result is null while the application has no such dialog.
        CDialog* keys = app.GetKeysDialog();
        return keys != nullptr ? keys->GetDialogWidget() : nullptr;
    };
    const auto expectControls = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Keyboard and Mouse"));
        EXPECT_FALSE(dialog.isModal());
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            texts << label->text();
        }
        for (const char* control :
             {"Left-button drag", "Wheel away from you", "Wheel towards you", "Arrow keys",
              "Shift+arrow keys", "+ or =", "-", "Home", "Page Up, Page Down", "Ctrl+arrow keys",
              "Scroll by a tenth of the window", "A file dropped on it",
              "Opens as File > Open does"}) {
            // The list is searched for a whole label. The entry "-" thus needs a label of its own,
            // and the hyphen in "Left-button drag" does not count.
            EXPECT_TRUE(texts.contains(QString::fromUtf8(control))) << control;
        }
        for (const QString& key : accelerators) {
            EXPECT_TRUE(texts.contains(key)) << key.toStdString();
        }
    };
    Activate();
    QTest::keyClick(Window().windowHandle(), Qt::Key_F1);
    QDialog* dialog = keysWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    expectControls(*dialog);
    EXPECT_TRUE(IsIdentity(View().GetRotation())) << "F1 is no key of the picture's";

    // The dialog may have become the active window, so the main window is activated again before
    // it gets more keys.
    Activate();
    QTest::keyClick(View().GetWidget(), Qt::Key_Right);
    EXPECT_FALSE(IsIdentity(View().GetRotation())) << "the picture's keys work meanwhile";
    QTest::keyClick(Window().windowHandle(), Qt::Key_F1);
    EXPECT_EQ(keysWindow(), dialog) << "the same window, again in front";
    EXPECT_TRUE(dialog->isVisible());

    // Escape only hides the dialog: the same pointer is used for every check that follows, so the
    // object has to outlive its closing.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    Choose(ID_HELP_KEYS);
    EXPECT_TRUE(dialog->isVisible());
    QPushButton* ok = nullptr;
    // Keeps the last button labelled OK, or null if there is none, which the assertion catches
    // before the click.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        ok = button->text() == QStringLiteral("OK") ? button : ok;
    }
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ShellTest, CtrlNMakesANewDocumentAndCtrlOOffersAllFiles) {
    ASSERT_TRUE(Start({kExample}));
    Activate();
    // The handler checks how the dialog is set up and then rejects it, so the command ends without
    // a file and the seven wireframes must still be there.
    WhenModal<QFileDialog> open([](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Open"));
        EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("All Files (*)")});
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        dialog.reject();
    });
    QTest::keyClick(&Window(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(open.ran);
    EXPECT_EQ(Doc().GetWireframeCount(), 7) << "cancelled: nothing changes";

    // The main window is activated again after the dialog, so that the next shortcut finds it
    // active.
    Activate();
    QTest::keyClick(&Window(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Title(), CString(L"Untitled - Oskelt"));
    EXPECT_EQ(Doc().GetWireframeCount(), 0);
}

TEST_F(ShellTest, CtrlQExitsLikeFileExit) {
    ASSERT_TRUE(Start({kExample}));
    Activate();
    // Sent to the picture's client widget rather than the window, to show that the shortcut also
    // works from inside the view.
    QTest::keyClick(View().GetClientWidget(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(ShellTest, TheBarsToggleFromTheViewMenu) {
    ASSERT_TRUE(Start());
    // The command's id is also the id of the bar it toggles. Each bar goes from shown to hidden
    // and back, and the menu's check mark has to follow both ways.
    for (UINT id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        SCOPED_TRACE(id);
        QWidget* bar = Frame().GetControlBar(id)->GetWidget();
        EXPECT_TRUE(bar->isVisible());
        Choose(id);
        EXPECT_FALSE(bar->isVisible());
        EXPECT_FALSE(Item(id)->isChecked());
        Choose(id);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(Item(id)->isChecked());
    }
}

} // namespace
