// The dialog templates among the program's resources: their controls and
// places, and the About and Keyboard and Mouse dialogs as they show.

#include "tests/app/desktop/OskeltResourceSet.h"

#include "app/desktop/Resource.h"
#include "platform/window/CDialog.h"
#include "tests/support/DialogTestHost.h"
#include "tests/support/ModalDialogDriver.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <iterator>
#include <vector>

namespace {

using Kind = DialogTemplate::Item::Kind;

// One control a template must hold, in the template's own order. Two values switch a check off: a
// null text leaves the text unchecked, and a cx of 0 leaves both cx and cy unchecked. Every other
// field must match exactly.
struct ExpectedControl {
    Kind kind;
    int id;
    const wchar_t* text;
    int x, y, cx, cy;
    DWORD style;
};

// Checks the font and frame flags the tested templates share, then walks items and controls side
// by side by index. A control that is right but in another position therefore fails, and the index
// printed with each failure tells which row of the caller's table to look at.
void ExpectTemplate(const DialogTemplate& t, const wchar_t* caption, int cx, int cy,
                    const std::vector<ExpectedControl>& controls) {
    EXPECT_EQ(t.caption, CString(caption));
    EXPECT_EQ(t.cx, cx);
    EXPECT_EQ(t.cy, cy);
    EXPECT_EQ(t.fontName, CString(L"MS Shell Dlg"));
    EXPECT_EQ(t.pointSize, 8);
    // The dialog's flags are tested one bit at a time, so a template may carry further style bits
    // without failing here.
    EXPECT_NE(t.style & DialogTemplate::ModalFrame, 0u);
    EXPECT_NE(t.style & DialogTemplate::Caption, 0u);
    EXPECT_NE(t.style & DialogTemplate::SysMenu, 0u);
    // Fatal, because the loop indexes t.items by the length of controls: a shorter template would
    // be read past its end.
    ASSERT_EQ(t.items.size(), controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const auto& item = t.items[i];
        const auto& c = controls[i];
        EXPECT_EQ(item.kind, c.kind) << i;
        EXPECT_EQ(item.id, c.id) << i;
        // Null and L"" differ: L"" demands an empty text, as the edit fields of the Parameters
        // dialog have, while null accepts whatever the template holds.
        if (c.text != nullptr) {
            EXPECT_EQ(item.text, CString(c.text)) << i;
        }
        EXPECT_EQ(item.x, c.x) << i;
        EXPECT_EQ(item.y, c.y) << i;
        // The icon row of the About box gives 0, 0 here, so its place (11, 17) is checked but its
        // size is not. A zero cx skips cy too, even if cy is given.
        if (c.cx != 0) {
            EXPECT_EQ(item.cx, c.cx) << i;
            EXPECT_EQ(item.cy, c.cy) << i;
        }
        // Compared as a whole, unlike the dialog's own style: one flag too many on a control fails
        // just as a missing one does.
        EXPECT_EQ(item.style, c.style) << i;
    }
}

TEST(OskeltResources, ParametersTemplate) {
    // The dialog and its controls are looked up by literal numbers, not by the names in
    // Resource.h, so renumbering a resource shows up as a failure here.
    const DialogTemplate* t = Res().FindDialog(130);
    ASSERT_NE(t, nullptr);
    using I = DialogTemplate::Item;
    const DWORD edit = I::Border | I::TabStop | I::AutoHScroll;
    // The two buttons come first in the template although they stand at the right. The places
    // nest: the first edit field runs from x 31 to 71, inside the Mouse frame (7 to 78), and the
    // buttons end at 245, 7 short of the dialog's width of 252.
    ExpectTemplate(*t, L"Parameters", 252, 58,
                   {{Kind::DefPushButton, 1, L"OK", 195, 10, 50, 14, I::TabStop},
                    {Kind::PushButton, 2, L"Cancel", 195, 29, 50, 14, I::TabStop},
                    {Kind::GroupBox, -1, L"Mouse", 7, 0, 71, 51, 0},
                    {Kind::GroupBox, -1, L"Clipping", 87, 0, 99, 51, 0},
                    {Kind::Label, -1, L"r:", 15, 13, 8, 8, 0},
                    {Kind::Label, -1, L"d:", 15, 33, 8, 8, 0},
                    {Kind::Label, -1, L"zNear:", 93, 13, 22, 8, 0},
                    {Kind::Label, -1, L"zFar:", 97, 33, 18, 8, 0},
                    {Kind::Edit, 1000, L"", 31, 10, 40, 14, edit},
                    {Kind::Edit, 1001, L"", 31, 30, 40, 14, edit},
                    {Kind::Edit, 1002, L"", 119, 10, 59, 14, edit},
                    {Kind::Edit, 1003, L"", 119, 30, 59, 14, edit}});
}

TEST(OskeltResources, AboutTemplate) {
    const DialogTemplate* t = Res().FindDialog(100);
    ASSERT_NE(t, nullptr);
    using I = DialogTemplate::Item;
    // The version macro has to expand to a string literal, since it is joined to the wide literal
    // before it when compiled. The second label's text is left open by the null and only required
    // not to be empty below.
    ExpectTemplate(*t, L"About Oskelt", 235, 55,
                   {{Kind::Icon, -1, L"", 11, 17, 0, 0, 0},
                    {Kind::Label, -1, L"Oskelt " OSKELT_PROJECT_VERSION, 40, 10, 119, 8, 0},
                    {Kind::Label, -1, nullptr, 40, 25, 119, 8, 0},
                    {Kind::DefPushButton, 1, L"OK", 178, 7, 50, 16, I::TabStop | I::Group}});
    // The table has no column for an icon, so it is checked apart; 0 and 2 are the positions of
    // the icon and the second label in the table above.
    EXPECT_EQ(t->items[0].iconId, 128u);
    EXPECT_FALSE(t->items[2].text.IsEmpty());
}

// The About box needs no class of its own to show: OK and Escape end it, and
// both lines of text fit their labels in the dialog font.
TEST(OskeltResources, AboutBoxShows) {
    // One host serves both passes, so the check on its messages after the loop covers the OK run
    // and the Escape run together.
    DialogTestHost host(&GetOskeltResources());
    for (bool escape : {false, true}) {
        // Built anew for each pass, so the second run does not start from a dialog that has
        // already ended.
        CDialog about(IDD_ABOUTBOX);
        // The callback inspects the open dialog first and ends it as its last act, since the
        // widgets are needed while the checks run. What ended it is then read from run.result.
        const ModalRun run = RunModal(about, [&](QDialog& window) {
            EXPECT_EQ(window.windowTitle(), QString("About Oskelt"));
            EXPECT_EQ(window.focusWidget(), about.GetDlgItem(IDOK));
            int texts = 0;
            const QFontMetrics metrics(window.font());
            for (QLabel* label : window.findChildren<QLabel*>()) {
                // The icon is a QLabel as well, told from the lines of text by its empty text. It
                // must hold a pixmap, and it is kept out of the count and the width check.
                if (label->text().isEmpty()) {
                    EXPECT_FALSE(label->pixmap().isNull()) << "the icon";
                    continue;
                }
                ++texts;
                EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width())
                    << label->text().toStdString();
                EXPECT_LE(metrics.height(), label->height());
            }
            EXPECT_EQ(texts, 2);
            if (escape) {
                PressKey(about.GetDlgItem(IDOK), Qt::Key_Escape);
            } else {
                ButtonOf(about, IDOK)->click();
            }
        });
        // Escape must give IDCANCEL even though this template has no Cancel button.
        EXPECT_EQ(run.result, escape ? IDCANCEL : IDOK);
    }
    EXPECT_TRUE(host.messages.empty());
}

// The Keyboard and Mouse dialog is laid out from its rows' order; these are
// its places, which the layout keeps: every item's kind, text and rectangle
// in tab order, and the dialog's size.
TEST(OskeltResources, KeysDialogKeepsItsPlaces) {
    // Has no id or style: the id follows from the kind in the loop below, and only the last item's
    // style is checked.
    struct Place {
        Kind kind;
        const wchar_t* text;
        std::array<int, 4> rect; // x, y, cx, cy
    };
    // Rows are 10 apart, the first 12 below its frame's top, and each frame starts 4 below the one
    // before. Mouse starts at 4 and is 68 high, so it ends at 72 and the next starts at 76. One
    // more row in Mouse would make that frame 78 high and move everything after it, and the
    // dialog's height, by 10.
    const Place expected[] = {
        {Kind::GroupBox, L"Mouse", {7, 4, 264, 68}},
        {Kind::Label, L"Left-button drag", {15, 16, 85, 8}},
        {Kind::Label, L"Turn the scene", {104, 16, 160, 8}},
        {Kind::Label, L"Middle-button drag", {15, 26, 85, 8}},
        {Kind::Label, L"Move the scene in the picture's plane", {104, 26, 160, 8}},
        {Kind::Label, L"Shift+left-button drag", {15, 36, 85, 8}},
        {Kind::Label, L"Move the scene, as the middle button does", {104, 36, 160, 8}},
        {Kind::Label, L"Wheel away from you", {15, 46, 85, 8}},
        {Kind::Label, L"Move the camera nearer the scene", {104, 46, 160, 8}},
        {Kind::Label, L"Wheel towards you", {15, 56, 85, 8}},
        {Kind::Label, L"Move the camera away from the scene", {104, 56, 160, 8}},
        {Kind::GroupBox, L"Keyboard, on the picture", {7, 76, 264, 128}},
        {Kind::Label, L"Arrow keys", {15, 88, 85, 8}},
        {Kind::Label, L"Turn the scene as a drag of 10 pixels", {104, 88, 160, 8}},
        {Kind::Label, L"Shift+arrow keys", {15, 98, 85, 8}},
        {Kind::Label, L"Turn the scene as a drag of 1 pixel", {104, 98, 160, 8}},
        {Kind::Label, L"+ or =", {15, 108, 85, 8}},
        {Kind::Label, L"Move the camera a wheel notch nearer", {104, 108, 160, 8}},
        {Kind::Label, L"-", {15, 118, 85, 8}},
        {Kind::Label, L"Move the camera a wheel notch away", {104, 118, 160, 8}},
        {Kind::Label, L"Home", {15, 128, 85, 8}},
        {Kind::Label, L"View > Initialize", {104, 128, 160, 8}},
        {Kind::Label, L"1, 3, 7", {15, 138, 85, 8}},
        {Kind::Label, L"Front, right and top view (keypad or top row)", {104, 138, 160, 8}},
        {Kind::Label, L"Ctrl+1, Ctrl+3, Ctrl+7", {15, 148, 85, 8}},
        {Kind::Label, L"Back, left and bottom view", {104, 148, 160, 8}},
        {Kind::Label, L"9", {15, 158, 85, 8}},
        {Kind::Label, L"Isometric view", {104, 158, 160, 8}},
        {Kind::Label, L"5", {15, 168, 85, 8}},
        {Kind::Label, L"View > Orthographic, on or off", {104, 168, 160, 8}},
        {Kind::Label, L"Page Up, Page Down", {15, 178, 85, 8}},
        {Kind::Label, L"Scroll a large picture by a page", {104, 178, 160, 8}},
        {Kind::Label, L"Ctrl+arrow keys", {15, 188, 85, 8}},
        {Kind::Label, L"Scroll by a tenth of the window", {104, 188, 160, 8}},
        {Kind::GroupBox, L"Keyboard, anywhere in the window", {7, 208, 264, 158}},
        {Kind::Label, L"Ctrl+N", {15, 220, 85, 8}},
        {Kind::Label, L"File > New", {104, 220, 160, 8}},
        {Kind::Label, L"Ctrl+O", {15, 230, 85, 8}},
        {Kind::Label, L"File > Open", {104, 230, 160, 8}},
        {Kind::Label, L"Ctrl+S", {15, 240, 85, 8}},
        {Kind::Label, L"File > Save", {104, 240, 160, 8}},
        {Kind::Label, L"Ctrl+Shift+S", {15, 250, 85, 8}},
        {Kind::Label, L"File > Save As", {104, 250, 160, 8}},
        {Kind::Label, L"Ctrl+E", {15, 260, 85, 8}},
        {Kind::Label, L"File > Export Picture", {104, 260, 160, 8}},
        {Kind::Label, L"Ctrl+Q", {15, 270, 85, 8}},
        {Kind::Label, L"File > Exit", {104, 270, 160, 8}},
        {Kind::Label, L"F1", {15, 280, 85, 8}},
        {Kind::Label, L"Help > Keyboard and Mouse", {104, 280, 160, 8}},
        {Kind::Label, L"Ctrl+C", {15, 290, 85, 8}},
        {Kind::Label, L"Edit > Copy Picture", {104, 290, 160, 8}},
        {Kind::Label, L"Ctrl+Shift+C", {15, 300, 85, 8}},
        {Kind::Label, L"Edit > Copy Camera", {104, 300, 160, 8}},
        {Kind::Label, L"Ctrl+Shift+V", {15, 310, 85, 8}},
        {Kind::Label, L"Edit > Paste Camera", {104, 310, 160, 8}},
        {Kind::Label, L"F4", {15, 320, 85, 8}},
        {Kind::Label, L"View > Scene Panel", {104, 320, 160, 8}},
        {Kind::Label, L"Ctrl+Z", {15, 330, 85, 8}},
        {Kind::Label, L"Edit > Undo", {104, 330, 160, 8}},
        {Kind::Label, L"Ctrl+Shift+Z", {15, 340, 85, 8}},
        {Kind::Label, L"Edit > Redo", {104, 340, 160, 8}},
        {Kind::Label, L"Ctrl+Y", {15, 350, 85, 8}},
        {Kind::Label, L"Edit > Redo", {104, 350, 160, 8}},
        {Kind::GroupBox, L"Drag and drop", {7, 370, 264, 24}},
        {Kind::Label, L"A file dropped on it", {15, 382, 85, 8}},
        {Kind::Label, L"Opens as File > Open does", {104, 382, 160, 8}},
        {Kind::DefPushButton, L"OK", {221, 400, 50, 14}},
    };
    const DialogTemplate* t = Res().FindDialog(IDD_KEYS);
    ASSERT_NE(t, nullptr);
    // The size leaves 7 beyond the OK button on both sides: 221 + 50 + 7 = 278 across and 400 + 14
    // + 7 = 421 down.
    EXPECT_EQ(t->cx, 278);
    EXPECT_EQ(t->cy, 421);
    ASSERT_EQ(t->items.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const DialogTemplate::Item& item = t->items[i];
        const Place& place = expected[i];
        // Adds the item's text to each failure in this pass, which finds the row faster than an
        // index into a long table.
        SCOPED_TRACE(item.text.ToUtf8());
        EXPECT_EQ(item.kind, place.kind) << i;
        EXPECT_EQ(item.text, CString(place.text)) << i;
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of the macro's arguments.
        EXPECT_EQ((std::array<int, 4>{item.x, item.y, item.cx, item.cy}), place.rect) << i;
        // Only the OK button has an id of its own; frames and labels all share IDC_STATIC.
        EXPECT_EQ(item.id, place.kind == Kind::DefPushButton ? IDOK : IDC_STATIC) << i;
    }
    EXPECT_EQ(t->items.back().style, DialogTemplate::Item::TabStop);
}

// The Keyboard and Mouse dialog: rows of two lines of text in four frames,
// every line whole in the dialog font, none on another or on the OK button,
// each inside the dialog and in its frame. OK and Escape end it.
TEST(OskeltResources, KeysDialogShowsEveryLineWhole) {
    const DialogTemplate* t = Res().FindDialog(IDD_KEYS);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->fontName, CString(L"MS Shell Dlg"));
    EXPECT_EQ(t->pointSize, 8);
    EXPECT_NE(t->style & DialogTemplate::ModalFrame, 0u);
    EXPECT_NE(t->style & DialogTemplate::SysMenu, 0u);
    DialogTestHost host(&GetOskeltResources());
    for (bool escape : {false, true}) {
        CDialog keys(IDD_KEYS);
        const ModalRun run = RunModal(keys, [&](QDialog& window) {
            EXPECT_EQ(window.windowTitle(), QString("Keyboard and Mouse"));
            QPushButton* ok = ButtonOf(keys, IDOK);
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(window.focusWidget(), ok);
            // Frames and labels are both sought among the window's direct children. A widget's
            // geometry is relative to its parent, so having the same parent is what lets their
            // rectangles be compared with each other and with the OK button's.
            const QList<QGroupBox*> frames =
                window.findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
            EXPECT_EQ(frames.size(), 4);
            const QList<QLabel*> labels =
                window.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
            EXPECT_EQ(labels.size() % 2, 0) << "a control and what it does";
            const QFontMetrics metrics(window.font());
            for (QLabel* label : labels) {
                SCOPED_TRACE(label->text().toStdString());
                EXPECT_FALSE(label->text().isEmpty());
                EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
                EXPECT_LE(metrics.height(), label->height());
                EXPECT_TRUE(window.rect().contains(label->geometry()));
                EXPECT_FALSE(label->geometry().intersects(ok->geometry()));
                // Counts the frames that hold the whole label. A label across a frame's edge
                // counts 0 and one inside two overlapping frames counts 2, so exactly 1 rules out
                // both.
                int inFrames = 0;
                for (const QGroupBox* frame : frames) {
                    inFrames += frame->geometry().contains(label->geometry()) ? 1 : 0;
                }
                EXPECT_EQ(inFrames, 1);
                for (QLabel* other : labels) {
                    // A label always intersects itself, hence the exception. Rows 10 apart with
                    // labels 8 high leave a gap, so neighbours pass.
                    EXPECT_TRUE(other == label || !other->geometry().intersects(label->geometry()))
                        << other->text().toStdString();
                }
            }
            EXPECT_TRUE(window.rect().contains(ok->geometry()));
            for (const QGroupBox* frame : frames) {
                EXPECT_TRUE(window.rect().contains(frame->geometry()));
                EXPECT_FALSE(frame->geometry().intersects(ok->geometry()));
            }
            if (escape) {
                PressKey(ok, Qt::Key_Escape);
            } else {
                ok->click();
            }
        });
        EXPECT_TRUE(run.shown);
        EXPECT_EQ(run.result, escape ? IDCANCEL : IDOK);
    }
    EXPECT_TRUE(host.messages.empty());
}

} // namespace
