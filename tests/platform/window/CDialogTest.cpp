#include "platform/window/CDialog.h"

#include "platform/core/AfxMessageBox.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CWnd.h"
#include "platform/window/DDX_Text.h"
#include "platform/window/DialogBaseUnits.h"
#include "platform/window/resources/ResourceSet.h"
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

using Item = DialogTemplate::Item;
using Kind = DialogTemplate::Item::Kind;

constexpr UINT kProbeId = 7;
constexpr int kFirstEdit = 10;
constexpr int kPlainEdit = 11; // no tab stop
constexpr int kSecondEdit = 12;
constexpr DWORD kEdit = Item::Border | Item::TabStop | Item::AutoHScroll;

Item MakeItem(Kind kind, int id, const wchar_t* text, int x, int y, int cx, int cy, DWORD style) {
    return Item::Control(kind, id, text, x, y, cx, cy, style);
}

DialogTemplate ProbeTemplate(int pointSize = 8) {
    DialogTemplate t;
    t.id = kProbeId;
    t.caption = L"Probe";
    t.cx = 160;
    t.cy = 80;
    t.fontName = L"MS Shell Dlg";
    t.pointSize = pointSize;
    t.style = DialogTemplate::ModalFrame | DialogTemplate::Popup | DialogTemplate::Caption |
              DialogTemplate::SysMenu;
    t.items = {
        MakeItem(Kind::GroupBox, IDC_STATIC, L"Group", 4, 2, 100, 60, 0),
        MakeItem(Kind::Label, IDC_STATIC, L"&Name:", 8, 12, 30, 8, 0),
        MakeItem(Kind::Edit, kFirstEdit, L"", 40, 10, 50, 14, kEdit),
        MakeItem(Kind::Edit, kPlainEdit, L"", 40, 28, 50, 14, Item::Border),
        MakeItem(Kind::Edit, kSecondEdit, L"", 40, 46, 50, 14, kEdit),
        MakeItem(Kind::DefPushButton, IDOK, L"OK", 110, 6, 44, 14, Item::TabStop),
        MakeItem(Kind::PushButton, IDCANCEL, L"Cancel", 110, 24, 44, 14, Item::TabStop),
        MakeItem(Kind::Icon, IDC_STATIC, L"", 110, 50, 20, 20, 0),
        MakeItem(Kind::Label, IDC_STATIC, L"A&&B", 8, 66, 30, 8, 0),
    };
    t.items[7].iconId = 128;
    return t;
}

// Two numbers, the second of which must not be negative.
class ProbeDialog : public CDialog {
public:
    explicit ProbeDialog(UINT id = kProbeId, CWnd* parent = nullptr) : CDialog(id, parent) {}

    double first = 0.0;
    double second = 0.0;
    int missingControl = 0; // names a control the template lacks
    std::vector<BOOL> exchanges;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        exchanges.push_back(pDX->m_bSaveAndValidate);
        DDX_Text(pDX, kFirstEdit, first);
        if (missingControl != 0) {
            DDX_Text(pDX, missingControl, first);
        }
        DDX_Text(pDX, kSecondEdit, second);
        if (second < 0) {
            AfxMessageBox(L"second must not be negative", MB_ICONERROR);
            pDX->Fail();
        }
    }
};

class CDialogTest : public testing::Test {
protected:
    CDialogTest() {
        m_resources.dialogs = {ProbeTemplate(), ProbeTemplate(16)};
        m_resources.dialogs[1].id = kProbeId + 1;
    }

    ResourceSet m_resources;
    DialogTestHost m_host{&m_resources};
};

QRect PixelRect(const DialogBaseUnits& units, const Item& item) {
    const CRect r = units.ToPixels(item.x, item.y, item.cx, item.cy);
    return {r.left, r.top, r.Width(), r.Height()};
}

TEST(DialogBaseUnits, ScalesAQuarterAcrossAndAnEighthDownRoundingHalvesAway) {
    const DialogBaseUnits units(6, 13);
    EXPECT_EQ(units.ToPixelsX(4), 6);
    EXPECT_EQ(units.ToPixelsX(195), 293); // 292.5
    EXPECT_EQ(units.ToPixelsX(50), 75);
    EXPECT_EQ(units.ToPixelsX(-1), -2); // -1.5
    EXPECT_EQ(units.ToPixelsY(8), 13);
    EXPECT_EQ(units.ToPixelsY(10), 16); // 16.25
    EXPECT_EQ(units.ToPixelsY(14), 23); // 22.75
    EXPECT_EQ(units.ToPixelsY(4), 7);   // 6.5
    EXPECT_EQ(units.ToPixels(195, 10, 50, 14), CRect(293, 16, 368, 39));
    // The size is scaled on its own, not as the difference of scaled edges.
    EXPECT_EQ(DialogBaseUnits(7, 15).ToPixels(1, 1, 1, 1), CRect(2, 2, 4, 4));
}

TEST_F(CDialogTest, GeometryFollowsDialogUnitsOfTheTemplateFont) {
    ProbeDialog dlg;
    const ModalRun run = RunModal(dlg, [&](QDialog& window) {
        const QFont font = window.font();
        EXPECT_EQ(font.pointSize(), 8);
        EXPECT_EQ(font.family(), QApplication::font().family());
        const DialogBaseUnits units = DialogBaseUnits::FromFont(font);
        EXPECT_GT(units.GetBaseX(), 0);
        EXPECT_EQ(units.GetBaseY(), QFontMetrics(font).height());

        EXPECT_EQ(window.size(), QSize(units.ToPixelsX(160), units.ToPixelsY(80)));
        EXPECT_EQ(window.windowTitle(), QString("Probe"));
        const DialogTemplate t = ProbeTemplate();
        for (const Item& item : t.items) {
            if (item.kind == Kind::Icon || item.id == IDC_STATIC) {
                continue;
            }
            EXPECT_EQ(dlg.GetDlgItem(item.id)->geometry(), PixelRect(units, item)) << item.id;
        }
        const auto groups = window.findChildren<QGroupBox*>();
        ASSERT_EQ(groups.size(), 1);
        EXPECT_EQ(groups[0]->geometry(), PixelRect(units, t.items[0]));
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(run.shown);
    EXPECT_EQ(run.result, IDCANCEL);
}

// A template of twice the point size lays out about twice as large.
TEST_F(CDialogTest, PointSizeOfTheTemplateScalesTheLayout) {
    QSize small;
    QSize large;
    ProbeDialog smallDlg(kProbeId);
    RunModal(smallDlg, [&](QDialog& window) {
        small = window.size();
        smallDlg.EndDialog(IDCANCEL);
    });
    ProbeDialog largeDlg(kProbeId + 1);
    RunModal(largeDlg, [&](QDialog& window) {
        EXPECT_EQ(window.font().pointSize(), 16);
        large = window.size();
        largeDlg.EndDialog(IDCANCEL);
    });
    EXPECT_NEAR(large.width(), 2.0 * small.width(), 0.25 * small.width());
    EXPECT_NEAR(large.height(), 2.0 * small.height(), 0.25 * small.height());
}

TEST_F(CDialogTest, ControlsOfEachKind) {
    ProbeDialog dlg;
    RunModal(dlg, [&](QDialog& window) {
        QPushButton* ok = ButtonOf(dlg, IDOK);
        QPushButton* cancel = ButtonOf(dlg, IDCANCEL);
        EXPECT_TRUE(ok->isDefault());
        EXPECT_FALSE(cancel->isDefault());
        EXPECT_EQ(cancel->text(), QString("Cancel"));
        EXPECT_TRUE(EditOf(dlg, kFirstEdit)->hasFrame());

        QLabel* name = nullptr;
        QLabel* ampersand = nullptr;
        QLabel* icon = nullptr;
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (label->text() == "&Name:") {
                name = label;
            } else if (label->text() == "A&B") {
                ampersand = label;
            } else if (label->text().isEmpty()) {
                icon = label;
            }
        }
        ASSERT_NE(name, nullptr);
        ASSERT_NE(ampersand, nullptr) << "\"&&\" shows one ampersand";
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(name->buddy(), dlg.GetDlgItem(kFirstEdit)) << "the mnemonic leads to the edit";
        EXPECT_EQ(ampersand->buddy(), nullptr);
        const int iconSize = QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
        EXPECT_EQ(icon->size(), QSize(iconSize, iconSize));
        EXPECT_FALSE(icon->pixmap().isNull());
        dlg.EndDialog(IDCANCEL);
    });
}

TEST_F(CDialogTest, TabStopsChainInTemplateOrderAndFocusStartsOnTheFirst) {
    ProbeDialog dlg;
    dlg.first = 1.5;
    RunModal(dlg, [&](QDialog& window) {
        QLineEdit* firstEdit = EditOf(dlg, kFirstEdit);
        EXPECT_EQ(window.focusWidget(), firstEdit);
        EXPECT_EQ(firstEdit->selectedText(), QString("1.5"))
            << "an edit reached by tab is selected";

        // The Tab key walks the tab stops in template order and skips the edit
        // without one.
        std::vector<QWidget*> visited;
        for (int i = 0; i < 4; ++i) {
            PressKey(window.focusWidget(), Qt::Key_Tab);
            visited.push_back(window.focusWidget());
        }
        const std::vector<QWidget*> expected = {dlg.GetDlgItem(kSecondEdit), dlg.GetDlgItem(IDOK),
                                                dlg.GetDlgItem(IDCANCEL), firstEdit};
        EXPECT_EQ(visited, expected);
        EXPECT_EQ(dlg.GetDlgItem(kPlainEdit)->focusPolicy(), Qt::ClickFocus);
        dlg.EndDialog(IDCANCEL);
    });
}

// How the dialog ends decides both the result and whether the edits are read.
struct EndingCase {
    const char* name;
    int expected;
    bool readsEdits;
    std::function<void(CDialog&, QDialog&)> end;
};

class CDialogEndingTest : public CDialogTest, public testing::WithParamInterface<EndingCase> {};

TEST_P(CDialogEndingTest, EndsWithItsResult) {
    ProbeDialog dlg;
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
        EXPECT_EQ(dlg.exchanges, (std::vector<BOOL>{FALSE, TRUE}));
        EXPECT_EQ(dlg.first, 10.0);
        EXPECT_EQ(dlg.second, 20.0);
    } else {
        EXPECT_EQ(dlg.exchanges, (std::vector<BOOL>{FALSE}));
        EXPECT_EQ(dlg.first, 1.0);
        EXPECT_EQ(dlg.second, 2.0);
    }
    EXPECT_EQ(dlg.GetDialogWidget(), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(kFirstEdit), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CDialogEndingTest,
    testing::Values(EndingCase{"OkButton", IDOK, true,
                               [](CDialog& d, QDialog&) { ButtonOf(d, IDOK)->click(); }},
                    EndingCase{"EnterInAnEdit", IDOK, true,
                               [](CDialog& d, QDialog&) {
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
    for (const QString& text : {QString("abc"), QString(""), QString("  -x1")}) {
        m_host.messages.clear();
        ProbeDialog dlg;
        dlg.second = 2;
        const ModalRun run = RunModal(dlg, [&](QDialog& window) {
            SetEditText(dlg, kFirstEdit, "4");
            SetEditText(dlg, kSecondEdit, text);
            ButtonOf(dlg, IDOK)->click();
            EXPECT_TRUE(window.isVisible()) << "the dialog stays open";
            EXPECT_EQ(window.focusWidget(), dlg.GetDlgItem(kSecondEdit));
            EXPECT_EQ(EditOf(dlg, kSecondEdit)->selectedText(), text);
            ButtonOf(dlg, IDCANCEL)->click();
        });
        EXPECT_EQ(run.result, IDCANCEL);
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
        SetEditText(dlg, kSecondEdit, "-3");
        ButtonOf(dlg, IDOK)->click();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.focusWidget(), dlg.GetDlgItem(kSecondEdit));
        EXPECT_EQ(EditOf(dlg, kSecondEdit)->selectedText(), QString("-3"));
        SetEditText(dlg, kSecondEdit, "3");
        ButtonOf(dlg, IDOK)->click();
    });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(m_host.MessageTexts(), std::vector<CString>{L"second must not be negative"});
    EXPECT_EQ(dlg.second, 3.0);
}

TEST_F(CDialogTest, FailedExchangeAtOpeningEndsBeforeTheDialogShows) {
    ProbeDialog dlg;
    dlg.second = -1;
    const ModalRun run = RunModal(dlg, [](QDialog&) {});
    EXPECT_FALSE(run.shown);
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(m_host.MessageTexts(), std::vector<CString>{L"second must not be negative"});
    EXPECT_EQ(dlg.exchanges, std::vector<BOOL>{FALSE});
    EXPECT_EQ(dlg.GetDialogWidget(), nullptr);
}

TEST_F(CDialogTest, MissingTemplateGivesMinusOne) {
    ProbeDialog unknown(99);
    EXPECT_EQ(unknown.DoModal(), -1);
    EXPECT_TRUE(unknown.exchanges.empty());

    m_resources.dialogs.clear();
    ProbeDialog dlg;
    EXPECT_EQ(dlg.DoModal(), -1);
}

TEST(CDialogWithoutHost, HasNoTemplateToShow) {
    ASSERT_EQ(AfxGetHost(), nullptr);
    ProbeDialog dlg;
    EXPECT_EQ(dlg.DoModal(), -1);
}

// A fault of the dialog's own code must not escape into Qt's event handling.
TEST_F(CDialogTest, ExchangeNamingAMissingControlFailsWithoutThrowing) {
    ProbeDialog dlg;
    dlg.missingControl = 55;
    const ModalRun run = RunModal(dlg, [](QDialog&) {});
    EXPECT_FALSE(run.shown);
    EXPECT_EQ(run.result, -1);
    ASSERT_EQ(m_host.messages.size(), 1u);
    EXPECT_EQ(m_host.messages[0].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_NE(m_host.messages[0].detail.Str().find(L"55"), std::wstring::npos);

    // Outside DoModal there are no controls to exchange with.
    m_host.messages.clear();
    dlg.missingControl = 0;
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_EQ(m_host.messages.size(), 1u);
}

// A window of the layer, shown, to own dialogs.
class OwnerWnd : public CWnd {
public:
    OwnerWnd() {
        AttachWidget(new QWidget, nullptr);
        GetWidget()->show();
    }
};

TEST_F(CDialogTest, StaysInFrontOfTheWindowOfItsParent) {
    OwnerWnd owner;
    ProbeDialog owned(kProbeId, &owner);
    const ModalRun run = RunModal(owned, [&](QDialog& window) {
        EXPECT_EQ(window.parentWidget(), owner.GetWidget());
        EXPECT_EQ(owned.GetWidget(), &window) << "the dialog's window is the widget of its CWnd";

        // A dialog opened from a dialog belongs to that dialog's window.
        ProbeDialog nested(kProbeId, &owned);
        const ModalRun inner = RunModal(nested, [&](QDialog& nestedWindow) {
            EXPECT_EQ(nestedWindow.parentWidget(), &window);
            nested.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(inner.result, IDCANCEL);
        EXPECT_TRUE(window.isVisible());
        owned.EndDialog(IDOK);
    });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(owned.GetWidget(), nullptr);
    EXPECT_NE(owner.GetWidget(), nullptr);
}

TEST_F(CDialogTest, RunsAgainAfterItEnded) {
    ProbeDialog dlg;
    for (int round = 1; round <= 2; ++round) {
        const ModalRun run = RunModal(dlg, [&](QDialog&) {
            SetEditText(dlg, kFirstEdit, QString::number(round));
            ButtonOf(dlg, IDOK)->click();
        });
        EXPECT_EQ(run.result, IDOK);
        EXPECT_EQ(dlg.first, round);
    }
}

} // namespace
