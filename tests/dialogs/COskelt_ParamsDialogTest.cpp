/*
 * Drives a modal dialog with four number edits (r, d, zNear, zFar) and checks what it shows, what
 * it refuses and which values it hands back. A test fills the fields, gives RunModal a lambda that
 * types and clicks while the window is open, and then compares the run's result, the messages and
 * the getters. Each lambda meant for a dialog that shows also ends it, by OK, Cancel, a key or a
 * close. Most tests collect messages in the fixture's host; the last one uses a host that opens
 * real message boxes.
 */
#include "dialogs/COskelt_ParamsDialog.h"

#include "app/desktop/OskeltResources.h"
#include "app/desktop/Resource.h"
#include "platform/window/qt/QtMessageBox.h"
#include "tests/support/DialogTestHost.h"
#include "tests/support/ModalDialogDriver.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Dlg = COskelt_ParamsDialog;

// Compared at compile time, so an id that differs between the class and the resources stops the
// build before a test can look up the wrong edit.
static_assert(Dlg::IDD == IDD_PARAMETERS);
static_assert(Dlg::IDC_EDIT_R == IDC_EDIT_R && Dlg::IDC_EDIT_D == IDC_EDIT_D);
static_assert(Dlg::IDC_EDIT_ZNEAR == IDC_EDIT_ZNEAR && Dlg::IDC_EDIT_ZFAR == IDC_EDIT_ZFAR);

// Tests compare these as whole texts, so a reworded message in the dialog must be changed here
// too. kNumberMessage also decides which icon ValidatesOnOk expects.
const CString kNearMessage = L"zNear must be positive";
const CString kFarMessage = L"zFar must be greater than zNear";
const CString kNumberMessage = L"Enter a number.";

// What a caller hands in before the run.
void Fill(Dlg& dlg, double r, double d, double zNear, double zFar) {
    dlg.SetR(r);
    dlg.SetD(d);
    dlg.SetZNear(zNear);
    dlg.SetZFar(zFar);
}

// Changes only the texts in the open window. The dialog's fields keep what Fill gave them until OK
// runs the exchange.
void Type(const Dlg& dlg, const QString& r, const QString& d, const QString& zNear,
          const QString& zFar) {
    SetEditText(dlg, Dlg::IDC_EDIT_R, r);
    SetEditText(dlg, Dlg::IDC_EDIT_D, d);
    SetEditText(dlg, Dlg::IDC_EDIT_ZNEAR, zNear);
    SetEditText(dlg, Dlg::IDC_EDIT_ZFAR, zFar);
}

class ParamsDialogTest : public testing::Test {
protected:
    // googletest builds a new fixture for each test, so messages starts empty; a test that opens
    // several dialogs in a loop shares one list.
    DialogTestHost m_host{&GetOskeltResources()};
};

TEST_F(ParamsDialogTest, StartsWithZeroesAndCarriesItsClassRecord) {
    Dlg dlg;
    EXPECT_EQ(dlg.GetR(), 0.0);
    EXPECT_EQ(dlg.GetD(), 0.0);
    EXPECT_EQ(dlg.GetZNear(), 0.0);
    EXPECT_EQ(dlg.GetZFar(), 0.0);
    EXPECT_EQ(dlg.GetTemplateId(), IDD_PARAMETERS);

    EXPECT_EQ(dlg.GetRuntimeClass(), RUNTIME_CLASS(COskelt_ParamsDialog));
    EXPECT_STREQ(dlg.GetRuntimeClass()->m_className, "COskelt_ParamsDialog");
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CDialog)));
    ASSERT_NE(dlg.GetMessageMap(), nullptr);
    // The first entry is already the end marker, so the class adds no handlers of its own, not
    // even for OK.
    EXPECT_EQ(dlg.GetMessageMap()->entries[0].handler, nullptr) << "an empty message map";
    EXPECT_FALSE(dlg.HasCommandHandler(IDOK));
}

TEST_F(ParamsDialogTest, OpensWithTheValuesAsGAt15AndTheFocusOnOk) {
    struct Case {
        double values[4];
        const char* texts[4];
    };
    // With fifteen digits, %g turns to exponent form once the exponent reaches 15 or falls below
    // -4, hence 1e+15 and 1e-05. 1.0 / 3.0 is cut to fifteen threes, while 5.000001 has few enough
    // digits to stay distinct from 5.
    const Case cases[] = {
        {{0.01, 1.0, 1.0 / 3.0, 1e15}, {"0.01", "1", "0.333333333333333", "1e+15"}},
        {{1e-5, -0.01, 5.0, 5.000001}, {"1e-05", "-0.01", "5", "5.000001"}},
    };
    for (const Case& c : cases) {
        Dlg dlg;
        Fill(dlg, c.values[0], c.values[1], c.values[2], c.values[3]);
        const ModalRun run = RunModal(dlg, [&](QDialog& window) {
            EXPECT_EQ(window.windowTitle(), QString("Parameters"));
            EXPECT_EQ(window.focusWidget(), dlg.GetDlgItem(IDOK));
            const int ids[] = {Dlg::IDC_EDIT_R, Dlg::IDC_EDIT_D, Dlg::IDC_EDIT_ZNEAR,
                               Dlg::IDC_EDIT_ZFAR};
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(EditOf(dlg, ids[k])->text(), QString(c.texts[k])) << ids[k];
            }
            ButtonOf(dlg, IDCANCEL)->click();
        });
        EXPECT_TRUE(run.shown);
        EXPECT_EQ(run.result, IDCANCEL);
    }
    EXPECT_TRUE(m_host.messages.empty());
}

// OK with edited texts: either the dialog closes with IDOK and the four values,
// or it stays open with the messages shown and the focus on the edit to fix.
struct OkCase {
    const char* name;
    const char* texts[4]; // r, d, zNear, zFar
    std::vector<CString> messages;
    int focusId; // 0: the dialog closes with IDOK
    // Read only when focusId is 0, so the refused cases leave it as {}.
    double values[4];
};

void PrintTo(const OkCase& c, std::ostream* os) {
    *os << c.name;
}

class ParamsDialogOkTest : public ParamsDialogTest, public testing::WithParamInterface<OkCase> {};

TEST_P(ParamsDialogOkTest, ValidatesOnOk) {
    const OkCase& c = GetParam();
    Dlg dlg;
    // These values must pass the dialog's own tests, or it would never show. No accepted case
    // expects 0.5, 2 or 50 for r, d or zFar, so a field that was not read back is noticed.
    Fill(dlg, 0.5, 2.0, 1.0, 50.0);
    const ModalRun run = RunModal(dlg, [&](QDialog& window) {
        Type(dlg, c.texts[0], c.texts[1], c.texts[2], c.texts[3]);
        ButtonOf(dlg, IDOK)->click();
        // An accepted OK has ended the dialog; the focus checks and the Cancel below are for
        // refused cases.
        if (c.focusId == 0) {
            return;
        }
        ASSERT_TRUE(window.isVisible()) << "the dialog stays open";
        QLineEdit* edit = EditOf(dlg, c.focusId);
        EXPECT_EQ(window.focusWidget(), edit);
        // An empty edit has nothing to select, so EmptyD and EmptyZFar expect no selection here.
        EXPECT_EQ(edit->hasSelectedText(), !edit->text().isEmpty());
        EXPECT_EQ(edit->selectedText(), edit->text()) << "the whole text is selected";
        ButtonOf(dlg, IDCANCEL)->click();
    });
    // Comparing the whole list also fixes the number of messages: one for a refusal, none for an
    // accepted OK.
    EXPECT_EQ(m_host.MessageTexts(), c.messages);
    for (const auto& m : m_host.messages) {
        // The mask drops the button bits. Text that is no number gives a warning, a number out of
        // range an error.
        EXPECT_EQ(m.type & MB_ICONMASK, m.text == kNumberMessage ? MB_ICONWARNING : MB_ICONERROR);
    }
    if (c.focusId == 0) {
        EXPECT_EQ(run.result, IDOK);
        EXPECT_EQ(dlg.GetR(), c.values[0]);
        EXPECT_EQ(dlg.GetD(), c.values[1]);
        EXPECT_EQ(dlg.GetZNear(), c.values[2]);
        EXPECT_EQ(dlg.GetZFar(), c.values[3]);
    } else {
        EXPECT_EQ(run.result, IDCANCEL) << "Cancel after a failed OK";
    }
}

// Several rows have two faults, to fix the order of the tests. With -1 and -2, zNear is refused
// before the planes are compared, and with "0" and "abc" before zFar is parsed. " 2.5cm" reads as
// 2.5, since a leading blank and trailing text are ignored. 1e999 is too large for a double and
// counts as no number; taken as infinity it would pass as greater than zNear.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParamsDialogOkTest,
    testing::Values(
        OkCase{"ZNearZero", {"0.01", "1", "0", "100"}, {kNearMessage}, Dlg::IDC_EDIT_ZNEAR, {}},
        OkCase{"EqualPlanes", {"0.01", "1", "5", "5"}, {kFarMessage}, Dlg::IDC_EDIT_ZFAR, {}},
        OkCase{"FarBeforeNear", {"0.01", "1", "10", "1"}, {kFarMessage}, Dlg::IDC_EDIT_ZFAR, {}},
        OkCase{"JustApart", {"0.01", "1", "5", "5.000001"}, {}, 0, {0.01, 1, 5, 5.000001}},
        OkCase{"BothNegative", {"0.01", "1", "-1", "-2"}, {kNearMessage}, Dlg::IDC_EDIT_ZNEAR, {}},
        OkCase{"BadFarAfterBadNear",
               {"0.01", "1", "0", "abc"},
               {kNearMessage},
               Dlg::IDC_EDIT_ZNEAR,
               {}},
        OkCase{"NegativeRZeroD", {"-0.01", "0", "1", "10"}, {}, 0, {-0.01, 0, 1, 10}},
        OkCase{"TinyNear", {"1", "1", "1e-300", "1"}, {}, 0, {1, 1, 1e-300, 1}},
        OkCase{"LettersInR", {"abc", "1", "1", "10"}, {kNumberMessage}, Dlg::IDC_EDIT_R, {}},
        // r is exchanged first and the exchange stops there: one message.
        OkCase{"LettersInRAndD", {"abc", "xyz", "1", "10"}, {kNumberMessage}, Dlg::IDC_EDIT_R, {}},
        OkCase{"EmptyD", {"0.01", "", "1", "10"}, {kNumberMessage}, Dlg::IDC_EDIT_D, {}},
        OkCase{"EmptyZFar", {"0.01", "1", "1", ""}, {kNumberMessage}, Dlg::IDC_EDIT_ZFAR, {}},
        OkCase{"UnitsAfterNumber", {"0.01", "1", "1", " 2.5cm"}, {}, 0, {0.01, 1, 1, 2.5}},
        OkCase{
            "InfiniteFar", {"0.01", "1", "1", "1e999"}, {kNumberMessage}, Dlg::IDC_EDIT_ZFAR, {}}),
    [](const testing::TestParamInfo<OkCase>& info) { return std::string(info.param.name); });

// The exchange stops at the failing step: fields before it hold the edited
// values, the ones after it are untouched.
TEST_F(ParamsDialogTest, FailedOkLeavesTheFieldsAfterTheFailingStepAlone) {
    // r and d become 0.25 and 3. zNear receives the 0 before its range test refuses it, and "abc"
    // is never parsed, so zFar stays 50. Cancel does not roll any of this back, so after a refused
    // OK the getters can hold values that break the rules.
    Dlg dlg;
    Fill(dlg, 0.5, 2.0, 1.0, 50.0);
    RunModal(dlg, [&](QDialog&) {
        Type(dlg, "0.25", "3", "0", "abc");
        ButtonOf(dlg, IDOK)->click();
        ButtonOf(dlg, IDCANCEL)->click();
    });
    EXPECT_EQ(dlg.GetR(), 0.25);
    EXPECT_EQ(dlg.GetD(), 3.0);
    EXPECT_EQ(dlg.GetZNear(), 0.0);
    EXPECT_EQ(dlg.GetZFar(), 50.0);
}

TEST_F(ParamsDialogTest, UnchangedOkReturnsTheValuesAsShown) {
    Dlg dlg;
    // 1.0 / 3.0 has more digits than the edit shows, so even an untouched OK returns a slightly
    // smaller number. The other values survive the trip through text exactly.
    Fill(dlg, 0.01, 1.0, 1.0 / 3.0, 10.0);
    const ModalRun run = RunModal(dlg, [&](QDialog&) { ButtonOf(dlg, IDOK)->click(); });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(dlg.GetR(), 0.01);
    EXPECT_EQ(dlg.GetZNear(), 0.333333333333333) << "fifteen digits went out and came back";
    EXPECT_EQ(dlg.GetZFar(), 10.0);
}

TEST_F(ParamsDialogTest, FixingTheValueAfterAFailureLetsOkThrough) {
    Dlg dlg;
    Fill(dlg, 0.01, 1.0, 1.0, 10.0);
    const ModalRun run = RunModal(dlg, [&](QDialog&) {
        // zNear is 1 as well, and an equal zFar is refused. The retry goes through Enter in the
        // edit, which has to act as OK.
        SetEditText(dlg, Dlg::IDC_EDIT_ZFAR, "1");
        ButtonOf(dlg, IDOK)->click();
        SetEditText(dlg, Dlg::IDC_EDIT_ZFAR, "100");
        PressKey(dlg.GetDlgItem(Dlg::IDC_EDIT_ZFAR), Qt::Key_Return);
    });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(m_host.MessageTexts(), std::vector<CString>{kFarMessage});
    EXPECT_EQ(dlg.GetZFar(), 100.0);
}

TEST_F(ParamsDialogTest, EscapeAndTheCloseBoxReadNothing) {
    for (bool escape : {true, false}) {
        Dlg dlg;
        Fill(dlg, 0.01, 1.0, 1.0, 10.0);
        const ModalRun run = RunModal(dlg, [&](QDialog& window) {
            // An exchange would stop at "abc" with a message, so the empty message list at the end
            // shows that neither way out starts one.
            Type(dlg, "abc", "", "0", "-5");
            if (escape) {
                PressKey(dlg.GetDlgItem(Dlg::IDC_EDIT_ZNEAR), Qt::Key_Escape);
            } else {
                window.close();
            }
        });
        EXPECT_EQ(run.result, IDCANCEL);
        EXPECT_EQ(dlg.GetR(), 0.01);
        EXPECT_EQ(dlg.GetZNear(), 1.0);
    }
    EXPECT_TRUE(m_host.messages.empty());
}

// Values the caller hands in that fail the tests close the dialog before it
// shows; the caller changes nothing.
TEST_F(ParamsDialogTest, FailedExchangeAtOpeningReturnsMinusOne) {
    struct Case {
        double zNear;
        double zFar;
        CString message;
    };
    // NaN makes every ordered comparison false, so a refusal written as zNear <= 0 would let it
    // through; only a test that demands zNear > 0 stops it. The same holds for NaN as zFar. When
    // both planes are wrong, as with 0 and 0, only the zNear message appears.
    const Case cases[] = {
        {0.0, 0.0, kNearMessage},
        {5.0, 5.0, kFarMessage},
        {-1.0, -2.0, kNearMessage},
        {std::numeric_limits<double>::quiet_NaN(), 10.0, kNearMessage},
        {1.0, std::numeric_limits<double>::quiet_NaN(), kFarMessage},
    };
    for (const Case& c : cases) {
        // The host outlives each round of the loop; without this the second case would find two
        // messages.
        m_host.messages.clear();
        Dlg dlg;
        Fill(dlg, 0.01, 1.0, c.zNear, c.zFar);
        // The steps can be empty because the window never shows. The result -1 keeps this failure
        // apart from IDCANCEL.
        const ModalRun run = RunModal(dlg, [](QDialog&) {});
        EXPECT_FALSE(run.shown);
        EXPECT_EQ(run.result, -1);
        EXPECT_EQ(m_host.MessageTexts(), std::vector<CString>{c.message});
    }
}

// The desktop application's way: a real message box, answered like a user would.
class QtBoxHost : public CAppHost {
public:
    const ResourceSet* GetResources() const override { return &GetOskeltResources(); }
    int ShowMessage(const CString& text, UINT type, const CString& detail) override {
        // The parent is looked up at each call, so the box belongs to the dialog that is running
        // at that moment.
        return ShowMessageBox(QApplication::activeModalWidget(), GetAppTitle(), text, type, detail);
    }
};

TEST(ParamsDialogWithMessageBoxes, RefusalIsShownInABoxOverTheDialog) {
    QtBoxHost host;
    Dlg dlg;
    Fill(dlg, 0.01, 1.0, 1.0, 10.0);
    MessageBoxAnswerer answerer;
    const ModalRun run = RunModal(dlg, [&](QDialog& window) {
        SetEditText(dlg, Dlg::IDC_EDIT_ZNEAR, "0");
        ButtonOf(dlg, IDOK)->click();
        // The click returns only after the box has been answered, so its record is already there.
        // Later boxes are appended, which makes the second refusal entry 1.
        ASSERT_EQ(answerer.seen.size(), 1u);
        EXPECT_EQ(answerer.seen[0].text, QString("zNear must be positive"));
        EXPECT_EQ(answerer.seen[0].title, QString("Oskelt"));
        EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Critical);
        EXPECT_EQ(answerer.parents[0], &window);
        EXPECT_EQ(window.focusWidget(), dlg.GetDlgItem(Dlg::IDC_EDIT_ZNEAR));
        EXPECT_EQ(EditOf(dlg, Dlg::IDC_EDIT_ZNEAR)->selectedText(), QString("0"));

        SetEditText(dlg, Dlg::IDC_EDIT_ZNEAR, "x");
        ButtonOf(dlg, IDOK)->click();
        ASSERT_EQ(answerer.seen.size(), 2u);
        EXPECT_EQ(answerer.seen[1].text, QString("Enter a number."));
        EXPECT_EQ(answerer.seen[1].icon, QMessageBox::Warning);
        ButtonOf(dlg, IDCANCEL)->click();
    });
    EXPECT_EQ(run.result, IDCANCEL);
}

} // namespace
