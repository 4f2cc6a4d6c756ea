// The dialog's exchange with its edits: how it ends, what it reads and writes,
// and what a failed exchange or validation leaves.

#include "platform/window/CDialog.h"

#include "platform/core/AfxMessageBox.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CWnd.h"
#include "platform/window/DDX_Text.h"
#include "platform/window/DialogBaseUnits.h"
#include "platform/window/resources/ResourceSet.h"
#include "tests/platform/window/ProbeDialog.h"
#include "tests/support/DialogTestHost.h"
#include "tests/support/ModalDialogDriver.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// How the dialog ends decides both the result and whether the edits are read.
struct EndingCase {
    // Goes into the test's name through the generator at the end of the instantiation, so it has
    // to be unique among the cases and made of letters, digits and underscores.
    const char* name;
    int expected;
    bool readsEdits;
    // Runs while the dialog is open and has to end it. It gets the dialog, to reach its controls,
    // and its Qt window, which the close box case needs.
    std::function<void(CDialog&, QDialog&)> end;
};

class CDialogEndingTest : public CDialogTest, public testing::WithParamInterface<EndingCase> {};

TEST_P(CDialogEndingTest, EndsWithItsResult) {
    ProbeDialog dlg;
    // The fields start at 1 and 2 and the edits are set to 10 and 20, so the values left
    // afterwards tell whether the edits were read.
    dlg.first = 1;
    dlg.second = 2;
    const ModalRun run = RunModal(dlg, [&](QDialog& window) {
        SetEditText(dlg, kFirstEdit, "10");
        SetEditText(dlg, kSecondEdit, "20");
        GetParam().end(dlg, window);
    });
    EXPECT_EQ(run.result, GetParam().expected);
    EXPECT_TRUE(m_host.messages.empty());
    if (GetParam().readsEdits) {
        // FALSE is the exchange at opening, which writes the fields into the edits; TRUE is the
        // one made by OK, which reads them back.
        EXPECT_EQ(dlg.exchanges, (std::vector<BOOL>{FALSE, TRUE}));
        EXPECT_EQ(dlg.first, 10.0);
        EXPECT_EQ(dlg.second, 20.0);
    } else {
        // A cancelled dialog makes no second exchange, so text typed into the edits is dropped and
        // the fields keep 1 and 2.
        EXPECT_EQ(dlg.exchanges, (std::vector<BOOL>{FALSE}));
        EXPECT_EQ(dlg.first, 1.0);
        EXPECT_EQ(dlg.second, 2.0);
    }
    // After the run the dialog hands out neither its window nor its controls, so edits have to be
    // looked at inside the callback.
    EXPECT_EQ(dlg.GetDialogWidget(), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(kFirstEdit), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CDialogEndingTest,
    testing::Values(EndingCase{"OkButton", IDOK, true,
                               [](CDialog& d, QDialog&) { ButtonOf(d, IDOK)->click(); }},
                    EndingCase{"EnterInAnEdit", IDOK, true,
                               [](CDialog& d, QDialog&) {
                                   // The key goes to an edit, not to the button: the dialog has to
                                   // turn it into the same ending as a click on OK.
                                   PressKey(d.GetDlgItem(kSecondEdit), Qt::Key_Return);
                               }},
                    EndingCase{"CancelButton", IDCANCEL, false,
                               [](CDialog& d, QDialog&) { ButtonOf(d, IDCANCEL)->click(); }},
                    EndingCase{"Escape", IDCANCEL, false,
                               [](CDialog& d, QDialog&) {
                                   PressKey(d.GetDlgItem(kFirstEdit), Qt::Key_Escape);
                               }},
                    EndingCase{"CloseBox", IDCANCEL, false,
                               [](CDialog&, QDialog& w) { w.close(); }}),
    [](const testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

TEST_F(CDialogTest, OpeningWritesTheFieldsIntoTheEdits) {
    ProbeDialog dlg;
    // Both values sit at the limit of 15 significant digits: a third is cut after fifteen threes,
    // and 1e15, which would need sixteen digits, changes to the exponent form.
    dlg.first = 1.0 / 3.0;
    dlg.second = 1e15;
    RunModal(dlg, [&](QDialog&) {
        EXPECT_EQ(EditOf(dlg, kFirstEdit)->text(), QString("0.333333333333333"));
        EXPECT_EQ(EditOf(dlg, kSecondEdit)->text(), QString("1e+15"));
        EXPECT_EQ(EditOf(dlg, kSecondEdit)->cursorPosition(), 0) << "the start of the text shows";
        dlg.EndDialog(IDCANCEL);
    });
}

TEST_F(CDialogTest, UnreadableEditLeadsTheUserBackToIt) {
    // Letters, nothing at all, and a sign with no digit after it: none of them starts with a
    // number, even once leading blanks are skipped.
    for (const QString& text : {QString("abc"), QString(""), QString("  -x1")}) {
        m_host.messages.clear();
        ProbeDialog dlg;
        dlg.second = 2;
        const ModalRun run = RunModal(dlg, [&](QDialog& window) {
            // The first edit is readable and exchanged before the second, so its 4 reaches the
            // field although the exchange then fails. Neither the failure nor the later Cancel
            // takes it back.
            SetEditText(dlg, kFirstEdit, "4");
            SetEditText(dlg, kSecondEdit, text);
            ButtonOf(dlg, IDOK)->click();
            EXPECT_TRUE(window.isVisible()) << "the dialog stays open";
            EXPECT_EQ(window.focusWidget(), dlg.GetDlgItem(kSecondEdit));
            EXPECT_EQ(EditOf(dlg, kSecondEdit)->selectedText(), text);
            // The refused OK leaves the dialog running, so the callback has to end it itself.
            ButtonOf(dlg, IDCANCEL)->click();
        });
        EXPECT_EQ(run.result, IDCANCEL);
        // One message in all: Cancel reads no edits and so does not complain about the same text
        // again.
        ASSERT_EQ(m_host.messages.size(), 1u) << text.toStdString();
        EXPECT_EQ(m_host.messages[0].text, CString(L"Enter a number."));
        EXPECT_EQ(m_host.messages[0].type & MB_ICONMASK, MB_ICONWARNING);
        EXPECT_EQ(dlg.first, 4.0) << "fields before the failure hold the edited values";
        EXPECT_EQ(dlg.second, 2.0);
    }
}

// An edit is read through a buffer of 400 characters: 399 and the terminator.
TEST_F(CDialogTest, EditIsReadUpTo399Characters) {
    struct Case {
        QString text;
        bool ok;
        double value;
    };
    // Leading blanks push the number against the limit. With 397 of them "2.5" ends at character
    // 400, so "2." is left and reads as 2. The last case shows that text after the number, cut off
    // or not, does no harm.
    const std::vector<Case> cases = {
        {QString(396, ' ') + "2.5", true, 2.5}, // 399 characters
        {QString(397, ' ') + "2.5", true, 2.0}, // 400: the "5" is cut off
        {QString(398, ' ') + "7", true, 7.0},   // 399
        {QString(399, ' ') + "7", false, 0.0},  // 400: only blanks are read
        {"3" + QString(1000, 'x'), true, 3.0},
    };
    for (const Case& c : cases) {
        m_host.messages.clear();
        ProbeDialog dlg;
        const ModalRun run = RunModal(dlg, [&](QDialog&) {
            SetEditText(dlg, kFirstEdit, c.text);
            ButtonOf(dlg, IDOK)->click();
            // An accepted text has ended the dialog by now, and its window may be gone, hence the
            // test for null before the one for visibility. A refused text leaves it open, and
            // Cancel ends the run.
            if (dlg.GetDialogWidget() != nullptr && dlg.GetDialogWidget()->isVisible()) {
                ButtonOf(dlg, IDCANCEL)->click();
            }
        });
        EXPECT_EQ(run.result, c.ok ? IDOK : IDCANCEL) << c.text.size();
        if (c.ok) {
            EXPECT_EQ(dlg.first, c.value) << c.text.size();
            EXPECT_TRUE(m_host.messages.empty());
        } else {
            ASSERT_EQ(m_host.messages.size(), 1u);
            EXPECT_EQ(m_host.messages[0].text, CString(L"Enter a number."));
        }
    }
}

TEST_F(CDialogTest, FailedValidationAfterOkKeepsTheDialogUntilCancel) {
    ProbeDialog dlg;
    const ModalRun run = RunModal(dlg, [&](QDialog& window) {
        // A readable number, so the conversion succeeds and the validation after it fails. The
        // user is led back just as after an unreadable text: focus on the edit, its text selected.
        SetEditText(dlg, kSecondEdit, "-3");
        ButtonOf(dlg, IDOK)->click();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.focusWidget(), dlg.GetDlgItem(kSecondEdit));
        EXPECT_EQ(EditOf(dlg, kSecondEdit)->selectedText(), QString("-3"));
        SetEditText(dlg, kSecondEdit, "3");
        ButtonOf(dlg, IDOK)->click();
    });
    EXPECT_EQ(run.result, IDOK);
    // A single message for two clicks on OK: the second one reads 3, which passes.
    EXPECT_EQ(m_host.MessageTexts(), std::vector<CString>{L"second must not be negative"});
    EXPECT_EQ(dlg.second, 3.0);
}

TEST_F(CDialogTest, FailedExchangeAtOpeningEndsBeforeTheDialogShows) {
    ProbeDialog dlg;
    // The validation also runs when the fields are written into the edits, so a bad value in a
    // field fails the opening exchange.
    dlg.second = -1;
    // The callback is empty because no window is shown: DoModal gives -1 without anything to end.
    const ModalRun run = RunModal(dlg, [](QDialog&) {});
    EXPECT_FALSE(run.shown);
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(m_host.MessageTexts(), std::vector<CString>{L"second must not be negative"});
    EXPECT_EQ(dlg.exchanges, std::vector<BOOL>{FALSE});
    EXPECT_EQ(dlg.GetDialogWidget(), nullptr);
}

// A fault of the dialog's own code must not escape into Qt's event handling.
TEST_F(CDialogTest, ExchangeNamingAMissingControlFailsWithoutThrowing) {
    ProbeDialog dlg;
    dlg.missingControl = 55;
    const ModalRun run = RunModal(dlg, [](QDialog&) {});
    EXPECT_FALSE(run.shown);
    EXPECT_EQ(run.result, -1);
    ASSERT_EQ(m_host.messages.size(), 1u);
    // An error with the control's number in its detail, where a wrong entry by the user gives a
    // warning.
    EXPECT_EQ(m_host.messages[0].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_NE(m_host.messages[0].detail.Str().find(L"55"), std::wstring::npos);

    // Outside DoModal there are no controls to exchange with.
    m_host.messages.clear();
    // Reset so that the next failure cannot come from control 55 but from the dialog not running.
    // UpdateData then reports it by one message and FALSE.
    dlg.missingControl = 0;
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_EQ(m_host.messages.size(), 1u);
}

} // namespace
