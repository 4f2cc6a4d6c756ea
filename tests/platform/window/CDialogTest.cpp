// The dialog from its template: the layout in dialog units, the controls of
// each kind, the tab order, and the dialog before and after it runs.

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

QRect PixelRect(const DialogBaseUnits& units, const Item& item) {
    // CRect holds the right and bottom edges while QRect is built from a width and a height, so
    // the edges cannot be passed on as they are.
    const CRect r = units.ToPixels(item.x, item.y, item.cx, item.cy);
    return {r.left, r.top, r.Width(), r.Height()};
}

TEST(DialogBaseUnits, ScalesAQuarterAcrossAndAnEighthDownRoundingHalvesAway) {
    // Four units across make one base width and eight down one base height, so 4 gives the whole 6
    // and 8 the whole 13.
    const DialogBaseUnits units(6, 13);
    EXPECT_EQ(units.ToPixelsX(4), 6);
    EXPECT_EQ(units.ToPixelsX(195), 293); // 292.5
    EXPECT_EQ(units.ToPixelsX(50), 75);
    EXPECT_EQ(units.ToPixelsX(-1), -2); // -1.5
    EXPECT_EQ(units.ToPixelsY(8), 13);
    EXPECT_EQ(units.ToPixelsY(10), 16); // 16.25
    EXPECT_EQ(units.ToPixelsY(14), 23); // 22.75
    EXPECT_EQ(units.ToPixelsY(4), 7);   // 6.5
    // The left edge 293 and the width 75 give the right edge 368; the top 16 and the height 23
    // give the bottom 39.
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
        // Measured from the window's own font, since font metrics differ between machines; fixed
        // pixel numbers would hold on one of them at best.
        const DialogBaseUnits units = DialogBaseUnits::FromFont(font);
        EXPECT_GT(units.GetBaseX(), 0);
        EXPECT_EQ(units.GetBaseY(), QFontMetrics(font).height());

        EXPECT_EQ(window.size(), QSize(units.ToPixelsX(160), units.ToPixelsY(80)));
        EXPECT_EQ(window.windowTitle(), QString("Probe"));
        const DialogTemplate t = ProbeTemplate();
        for (const Item& item : t.items) {
            // Icons take their size from the style instead of the template, and an id of
            // IDC_STATIC does not single out one control for GetDlgItem.
            if (item.kind == Kind::Icon || item.id == IDC_STATIC) {
                continue;
            }
            // A widget's geometry counts from its parent, so the template's coordinates fit
            // controls that are children of the window itself, not of the group box.
            EXPECT_EQ(dlg.GetDlgItem(item.id)->geometry(), PixelRect(units, item)) << item.id;
        }
        const auto groups = window.findChildren<QGroupBox*>();
        // Asserted, not just expected, because groups[0] is read next.
        ASSERT_EQ(groups.size(), 1);
        EXPECT_EQ(groups[0]->geometry(), PixelRect(units, t.items[0]));
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(run.shown);
    EXPECT_EQ(run.result, IDCANCEL);
}

// A template of twice the point size lays out about twice as large.
TEST_F(CDialogTest, PointSizeOfTheTemplateScalesTheLayout) {
    // Kept outside the callbacks, as each window is gone once its run ends.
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
    // Glyph widths and rounding do not double exactly, so a quarter of the small size is allowed
    // either way: a small width of 240 accepts a large one from 420 to 540.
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
        // The labels are told apart by their text: the one with a mnemonic keeps its "&", and the
        // icon is the label without text.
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
        // QLabel takes "&" for a mnemonic when it has a buddy. Without one "A&B" shows as it
        // stands, so the template's doubled ampersand has to be halved before it becomes the
        // label's text.
        EXPECT_EQ(ampersand->buddy(), nullptr);
        // The expected side comes from the style because it differs between platforms.
        const int iconSize = QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
        EXPECT_EQ(icon->size(), QSize(iconSize, iconSize));
        EXPECT_FALSE(icon->pixmap().isNull());
        dlg.EndDialog(IDCANCEL);
    });
}

TEST_F(CDialogTest, TabStopsChainInTemplateOrderAndFocusStartsOnTheFirst) {
    ProbeDialog dlg;
    // Gives the first edit a known text, so that the selection at opening can be compared.
    dlg.first = 1.5;
    RunModal(dlg, [&](QDialog& window) {
        QLineEdit* firstEdit = EditOf(dlg, kFirstEdit);
        EXPECT_EQ(window.focusWidget(), firstEdit);
        EXPECT_EQ(firstEdit->selectedText(), QString("1.5"))
            << "an edit reached by tab is selected";

        // The Tab key walks the tab stops in template order and skips the edit
        // without one.
        std::vector<QWidget*> visited;
        // Three steps reach the second edit, OK and Cancel; the fourth has to come back to the
        // first edit, which shows that the chain is closed and holds no other stop.
        for (int i = 0; i < 4; ++i) {
            PressKey(window.focusWidget(), Qt::Key_Tab);
            visited.push_back(window.focusWidget());
        }
        const std::vector<QWidget*> expected = {dlg.GetDlgItem(kSecondEdit), dlg.GetDlgItem(IDOK),
                                                dlg.GetDlgItem(IDCANCEL), firstEdit};
        EXPECT_EQ(visited, expected);
        // A click still gives this edit the focus; the Tab key passes over it.
        EXPECT_EQ(dlg.GetDlgItem(kPlainEdit)->focusPolicy(), Qt::ClickFocus);
        dlg.EndDialog(IDCANCEL);
    });
}

TEST_F(CDialogTest, MissingTemplateGivesMinusOne) {
    ProbeDialog unknown(99);
    EXPECT_EQ(unknown.DoModal(), -1);
    // The lookup of the template fails before any exchange, so the fields are not touched.
    EXPECT_TRUE(unknown.exchanges.empty());

    // With the host in place but no templates left, even the id that works elsewhere gives -1.
    m_resources.dialogs.clear();
    ProbeDialog dlg;
    EXPECT_EQ(dlg.DoModal(), -1);
}

TEST(CDialogWithoutHost, HasNoTemplateToShow) {
    // This test does not use the fixture, which provides the host. The check stops it if a host is
    // still set, since the dialog could then open with no callback to end it.
    ASSERT_EQ(AfxGetHost(), nullptr);
    ProbeDialog dlg;
    EXPECT_EQ(dlg.DoModal(), -1);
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
    // Declared before the dialog that points to it, so it is destroyed after it.
    OwnerWnd owner;
    ProbeDialog owned(kProbeId, &owner);
    const ModalRun run = RunModal(owned, [&](QDialog& window) {
        EXPECT_EQ(window.parentWidget(), owner.GetWidget());
        EXPECT_EQ(owned.GetWidget(), &window) << "the dialog's window is the widget of its CWnd";

        // A dialog opened from a dialog belongs to that dialog's window.
        ProbeDialog nested(kProbeId, &owned);
        // Runs inside the outer dialog's callback, so two modal runs are nested and the inner one
        // has to end before the outer can.
        const ModalRun inner = RunModal(nested, [&](QDialog& nestedWindow) {
            EXPECT_EQ(nestedWindow.parentWidget(), &window);
            nested.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(inner.result, IDCANCEL);
        // Ending the inner dialog leaves the outer one open; it ends by its own call below, with
        // its own result.
        EXPECT_TRUE(window.isVisible());
        owned.EndDialog(IDOK);
    });
    EXPECT_EQ(run.result, IDOK);
    // The ended dialog gives up its widget, while the parent window keeps its own.
    EXPECT_EQ(owned.GetWidget(), nullptr);
    EXPECT_NE(owner.GetWidget(), nullptr);
}

TEST_F(CDialogTest, RunsAgainAfterItEnded) {
    ProbeDialog dlg;
    // Each round types its own number, so a window or a value left over from the first round would
    // show as 1 where 2 is expected.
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
