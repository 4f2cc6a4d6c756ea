// The view inside the real main window: mouse events from Qt turn and move
// the camera, and View > Parameters runs the real dialog both ways.

#include "math/Rotation.h"
#include "tests/app/desktop/ShellTestFixture.h"
#include "tests/support/PixelPicture.h"
#include "view/HiddenLineMode.h"

#include <QActionGroup>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>

#include <cstdio>

namespace {

// Fifteen significant digits without trailing zeros, the form in which the dialog shows its
// numbers: 50.0 becomes "50" and 0.5 stays "0.5".
QString G15(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", 15, v);
    return QString::fromLatin1(text);
}

// The dialog's edits in template order: r, d, zNear, zFar.
QList<QLineEdit*> Edits(QDialog& dialog) {
    // Direct children only, so a line edit inside some other widget of the dialog would not shift
    // the indexes the tests use.
    return dialog.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

QPushButton* Button(QDialog& dialog, const QString& text) {
    // The whole label has to match, mnemonic mark included: a button labelled "&OK" would not be
    // found as "OK".
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

TEST_F(ShellTest, ADragWithTheMouseTurnsTheSceneAndTheWheelMovesTheCamera) {
    ASSERT_TRUE(Start({kExample}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    // The events go to the widget inside the scroll area, the one that shows the picture; the
    // positions below are in its coordinates.
    QWidget* client = View().GetClientWidget();
    // The middle of the 640 x 480 picture, so the move of 30 pixels stays well inside it.
    const QPoint from(320, 240);
    QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(client, from + QPoint(30, 0));
    QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, from + QPoint(30, 0));

    // 30 pixels right with r = 0.01: a turn of -0.3 about (0, -1, 0).
    const Matrix4 expected = Rotation(Vector3(0, -1, 0), -30 * 0.01);
    // Element by element with EXPECT_DOUBLE_EQ, which allows a few units in the last place, since
    // the view may reach the same turn by a different order of operations.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_DOUBLE_EQ(View().GetRotation()[i][j], expected[i][j]) << i << ", " << j;
        }
    }
    // The release has to end the drag, or later moves without a button would go on turning the
    // scene.
    EXPECT_FALSE(View().IsDragging());

    const double distance = View().GetDistance();
    const QPointF at(100, 100);
    // Qt counts the wheel in eighths of a degree, and a usual notch is 15 degrees, hence 120. The
    // empty pixel delta is what an ordinary mouse wheel gives.
    QWheelEvent wheel(at, client->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Delivered before the call returns, so the distance can be read on the next line. One notch
    // takes away the file's d of 0.5 once.
    QApplication::sendEvent(client, &wheel);
    EXPECT_DOUBLE_EQ(View().GetDistance(), distance - 0.5) << "one notch away: d nearer";
}

TEST_F(ShellTest, ParametersShowsTheValuesAndTakesTheEditedOnes) {
    ASSERT_TRUE(Start({kExample}));
    // Read before the dialog opens: the expected texts are made from these values, and the dialog
    // is about to replace them.
    const double zNear = View().GetZNear();
    const double zFar = View().GetZFar();
    // Set up before the command, because Choose does not return while the modal dialog is open;
    // the lambda runs meanwhile and has to close the dialog itself.
    WhenModal<QDialog> edit([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Parameters"));
        const QList<QLineEdit*> edits = Edits(dialog);
        ASSERT_EQ(edits.size(), 4);
        EXPECT_EQ(edits[0]->text(), QStringLiteral("0.01"));
        EXPECT_EQ(edits[1]->text(), QStringLiteral("0.5"));
        EXPECT_EQ(edits[2]->text(), G15(zNear));
        EXPECT_EQ(edits[3]->text(), G15(zFar));
        edits[0]->setText(QStringLiteral("0.02"));
        edits[1]->setText(QStringLiteral("-0.25"));
        // The leading blank and the unit after the number are ignored: the view gets 2.5.
        edits[2]->setText(QStringLiteral(" 2.5cm"));
        edits[3]->setText(QStringLiteral("50"));
        Button(dialog, QStringLiteral("OK"))->click();
    });
    Choose(ID_VIEW_PARAMETERS);
    // Without this, a dialog that never opened would pass unnoticed, since the checks inside the
    // lambda would simply not run.
    ASSERT_TRUE(edit.ran);
    // OK hands the values to two owners: r and d go to the document, zNear and zFar to the view.
    EXPECT_EQ(Doc().GetR(), 0.02);
    EXPECT_EQ(Doc().GetD(), -0.25);
    EXPECT_EQ(View().GetZNear(), 2.5);
    EXPECT_EQ(View().GetZFar(), 50.0);
    // The new values make the picture out of date, and it has not been drawn again by the time the
    // command returns.
    EXPECT_FALSE(View().IsPictureValid());
}

TEST_F(ShellTest, ParametersRefusesABadZNearAndCancelKeepsEverything) {
    ASSERT_TRUE(Start({kExample}));
    const double zNear = View().GetZNear();
    const double zFar = View().GetZFar();
    // The refusal opens a message box on top of the dialog while click() is still running, so
    // something has to be ready to answer it or the click would not return.
    MessageBoxAnswerer answerer;
    WhenModal<QDialog> edit([&](QDialog& dialog) {
        const QList<QLineEdit*> edits = Edits(dialog);
        ASSERT_EQ(edits.size(), 4);
        // A valid new r beside the bad zNear: if OK stored values one by one before checking them
        // all, 0.3 would reach the document and the check at the end would find it.
        edits[0]->setText(QStringLiteral("0.3"));
        // Zero is the edge of the rule, as zNear has to be greater than 0.
        edits[2]->setText(QStringLiteral("0"));
        Button(dialog, QStringLiteral("OK"))->click();
        EXPECT_TRUE(dialog.isVisible()) << "refused: the dialog stays";
        // The refused field has the focus with its text selected, so the user can type the new
        // value straight over it.
        EXPECT_EQ(dialog.focusWidget(), edits[2]);
        EXPECT_EQ(edits[2]->selectedText(), QStringLiteral("0"));
        Button(dialog, QStringLiteral("Cancel"))->click();
    });
    Choose(ID_VIEW_PARAMETERS);
    ASSERT_TRUE(edit.ran);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].text, QStringLiteral("zNear must be positive"));
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(answerer.seen[0].title, QStringLiteral("Oskelt"));
    EXPECT_EQ(Doc().GetR(), 0.01);
    EXPECT_EQ(View().GetZNear(), zNear);
    EXPECT_EQ(View().GetZFar(), zFar);
}

// View > Smooth Lines turns the view's smooth lines on and off, and the
// settings keep the last choice for the next start of the program.
TEST_F(ShellTest, SmoothLinesFromTheViewMenuAreRememberedAcrossARestart) {
    // Opens the settings anew on each call and returns the bare QVariant, because toInt() would
    // give 0 both for a stored 0 and for a key that was never written.
    const auto stored = [] {
        QSettings settings = AppSettings();
        return settings.value(QStringLiteral("Settings/SmoothLines"));
    };
    ASSERT_TRUE(Start({kExample}));
    EXPECT_FALSE(View().IsSmoothLines());
    EXPECT_FALSE(stored().isValid());
    ASSERT_TRUE(QTest::qWaitFor([&] { return View().IsPictureValid(); }));
    const QImage crisp = pixel::Of(View().GetPicture().GetImage());

    Choose(ID_VIEW_SMOOTH_LINES);
    EXPECT_TRUE(View().IsSmoothLines());
    EXPECT_TRUE(Item(ID_VIEW_SMOOTH_LINES)->isChecked());
    // Stored as soon as it is chosen, without waiting for the program to end.
    EXPECT_EQ(stored().toInt(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return View().IsPictureValid(); }));
    EXPECT_NE(pixel::Of(View().GetPicture().GetImage()), crisp);

    // The first round starts with the lines smooth, as chosen above, and turns them off, storing
    // 0. The second starts with them off and turns them on, storing 1. Both values thus go through
    // a restart.
    for (const bool smooth : {true, false}) {
        SCOPED_TRACE(smooth ? "on" : "off");
        // Ending and starting the same application object stands for a restart of the program;
        // what carries the choice over is the settings.
        app.ExitInstance();
        ASSERT_TRUE(Start({kExample}));
        EXPECT_EQ(View().IsSmoothLines(), smooth) << "read from the settings at start-up";
        EXPECT_EQ(Item(ID_VIEW_SMOOTH_LINES)->isChecked(), smooth);
        Choose(ID_VIEW_SMOOTH_LINES);
        EXPECT_EQ(stored().toInt(), smooth ? 0 : 1);
        // In this round the choice has just gone from on to off, so the picture has to be the
        // first one again, pixel for pixel.
        if (smooth) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return View().IsPictureValid(); }));
            EXPECT_EQ(pixel::Of(View().GetPicture().GetImage()), crisp);
        }
    }
}

// View > Hidden Lines is a choice of three radio items: the view draws as
// chosen, the items show the choice, and the settings keep it for the next
// start of the program.
TEST_F(ShellTest, HiddenLinesFromTheViewMenuAreRememberedAcrossARestart) {
    const auto stored = [] {
        QSettings settings = AppSettings();
        return settings.value(QStringLiteral("Settings/HiddenLines"));
    };
    // The settings hold the choice as a number, as the checks below show: 0 for showAll, 1 for dim
    // and 2 for hide.
    const struct {
        UINT id;
        HiddenLineMode mode;
    } items[] = {{ID_VIEW_HIDDEN_SHOW_ALL, HiddenLineMode::showAll},
                 {ID_VIEW_HIDDEN_DIM, HiddenLineMode::dim},
                 {ID_VIEW_HIDDEN_HIDE, HiddenLineMode::hide}};
    // True if the item of this mode is checked, the other two are not, each belongs to an action
    // group, and the view itself draws in this mode.
    const auto shows = [&](HiddenLineMode mode) {
        for (const auto& item : items) {
            if (Item(item.id)->isChecked() != (item.mode == mode) ||
                Item(item.id)->actionGroup() == nullptr) {
                return false;
            }
        }
        return View().GetHiddenLines() == mode;
    };
    ASSERT_TRUE(Start({kExample}));
    const std::string texts[] = {"&Show All", "&Dim", "&Hide"};
    for (std::size_t k = 0; k < std::size(items); ++k) {
        EXPECT_EQ(Item(items[k].id)->text().toStdString(), texts[k]);
    }
    EXPECT_TRUE(shows(HiddenLineMode::showAll)) << "the default";
    EXPECT_FALSE(stored().isValid());
    ASSERT_TRUE(QTest::qWaitFor([&] { return View().IsPictureValid(); }));
    const QImage all = pixel::Of(View().GetPicture().GetImage());

    Choose(ID_VIEW_HIDDEN_HIDE);
    EXPECT_TRUE(shows(HiddenLineMode::hide));
    EXPECT_EQ(stored().toInt(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return View().IsPictureValid(); }));
    // The example scene has lines that are hidden, so a picture equal to the first would mean that
    // the mode did not reach the drawing.
    EXPECT_NE(pixel::Of(View().GetPicture().GetImage()), all);

    app.ExitInstance();
    ASSERT_TRUE(Start({kExample}));
    EXPECT_TRUE(shows(HiddenLineMode::hide)) << "read from the settings at start-up";
    Choose(ID_VIEW_HIDDEN_DIM);
    EXPECT_TRUE(shows(HiddenLineMode::dim));
    EXPECT_EQ(stored().toInt(), 1);
    Choose(ID_VIEW_HIDDEN_SHOW_ALL);
    EXPECT_TRUE(shows(HiddenLineMode::showAll));
    EXPECT_EQ(stored().toInt(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return View().IsPictureValid(); }));
    // After a restart and two more changes the default draws the very same pixels as at first, so
    // nothing of the other modes lingers.
    EXPECT_EQ(pixel::Of(View().GetPicture().GetImage()), all);
}

// View > Fit Picture to Window: the picture takes the client area's size and
// follows its resizes, the camera kept; off again, the file's size. The
// settings keep the choice, and the next start takes it from there.
TEST_F(ShellTest, FitPictureToWindowFollowsTheWindowsSize) {
    ASSERT_TRUE(Start({kExample}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    EXPECT_EQ(View().GetPictureSize(), CSize(640, 480));
    // Moves the camera away from its start, so that fitting the picture cannot reset it without
    // the comparisons below noticing.
    Drag(View(), 20, 10);
    const Matrix4 rotation = View().GetRotation();
    const double distance = View().GetDistance();
    const auto client = [&] {
        const QSize size = View().GetClientWidget()->size();
        return CSize(size.width(), size.height());
    };

    Choose(ID_VIEW_FIT_PICTURE);
    EXPECT_TRUE(View().IsFitToWindow());
    // The command itself fits the picture, so there is no wait here. The resize after it arrives
    // as an event, which is why the next check waits.
    EXPECT_EQ(View().GetPictureSize(), client());
    Window().resize(Window().size() + QSize(120, 70));
    ASSERT_TRUE(QTest::qWaitFor([&] { return View().GetPictureSize() == client(); }, 5000));
    // The viewport keeps a margin of 16 pixels on each side: a client area of 760 x 550 gives a
    // rectangle from (16, 16) to (744, 534).
    EXPECT_EQ(View().GetViewport(), CRect(16, 16, client().cx - 16, client().cy - 16));
    EXPECT_EQ(View().GetRotation(), rotation);
    EXPECT_EQ(View().GetDistance(), distance);
    // Draws now instead of waiting for a paint event, so the finished picture can be measured on
    // the next line.
    View().UpdatePicture();
    EXPECT_EQ(View().GetPicture().GetSize(), client());
    EXPECT_EQ(AppSettings().value("Settings/FitPictureToWindow").toInt(), 1);

    Choose(ID_VIEW_FIT_PICTURE);
    // Back to the size in the file although the window is still the larger one, and the rotation
    // stays as the drag left it.
    EXPECT_EQ(View().GetPictureSize(), CSize(640, 480));
    EXPECT_EQ(View().GetRotation(), rotation);
    EXPECT_EQ(AppSettings().value("Settings/FitPictureToWindow").toInt(), 0);
}

} // namespace
