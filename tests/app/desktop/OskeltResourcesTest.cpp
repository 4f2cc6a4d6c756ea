/*
 * Checks the program's resource set as Res() returns it: the flags of the main menu, the
 * accelerator table, the toolbar and the strings. Most tables are compared with literal copies
 * kept here, so a deliberate change to such a resource needs the same change in its test. The last
 * test joins the tables by command id: it gathers the ids of menu, toolbar and accelerators and
 * looks up a string for each. The tests only read the resources and need no order among
 * themselves.
 */
#include "tests/app/desktop/OskeltResourceSet.h"

#include "app/desktop/Resource.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <iterator>
#include <vector>

namespace {

using MenuItem = MenuResource::Item;

// The menu's order, texts, ids and prompts are checked in the window, by the
// shell's test of the menus. Of the resource's own flags, only the recent-file
// placeholder is grayed, and no item carries a check mark: the bars' items get
// theirs at run time, while their bars are shown.
TEST(OskeltResources, OnlyTheRecentFilePlaceholderIsGrayedAndNoItemIsChecked) {
    const MenuResource* menu = Res().FindMenu(IDR_MAINFRAME);
    ASSERT_NE(menu, nullptr);
    std::vector<UINT> grayed;
    // A lambda has no name to call inside its own body, so it gets itself as a parameter. The
    // written return type is needed as well: the recursive call comes before one could be deduced.
    const auto walk = [&](auto& self, const std::vector<MenuItem>& items) -> void {
        for (const MenuItem& item : items) {
            if (item.grayed) {
                // Ids are gathered depth first, an item ahead of those in its own submenu.
                grayed.push_back(item.id);
            }
            EXPECT_FALSE(item.checked) << item.text.ToUtf8();
            self(self, item.items);
        }
    };
    walk(walk, menu->items);
    // Comparing the whole list fails when the placeholder is not grayed, when another item is, and
    // when the same id is grayed twice.
    EXPECT_EQ(grayed, std::vector<UINT>{ID_FILE_MRU_FILE1});
}

TEST(OskeltResources, AcceleratorsAndToolbar) {
    const AcceleratorResource* keys = Res().FindAccelerators(IDR_MAINFRAME);
    ASSERT_NE(keys, nullptr);
    // This has to stop the test on failure: the loop below indexes the entries by the positions of
    // the expected table, and a shorter list would be read past its end.
    ASSERT_EQ(keys->entries.size(), 16u);
    const UINT ctrl = AcceleratorResource::Control;
    const UINT shift = AcceleratorResource::Shift;
    // The order counts, as entries are matched by position. Two keys may share one command:
    // Ctrl+Shift+Z and Ctrl+Y both give ID_EDIT_REDO.
    const AcceleratorResource::Entry expected[] = {{'N', ctrl, 57600},
                                                   {'O', ctrl, 57601},
                                                   {'S', ctrl, 57603},
                                                   {'S', ctrl | shift, 57604},
                                                   {'E', ctrl, ID_FILE_EXPORT_PICTURE},
                                                   {VK_F6, 0, 57680},
                                                   {VK_F6, shift, 57681},
                                                   {'Q', ctrl, 57665},
                                                   {VK_F1, 0, ID_HELP_KEYS},
                                                   {'C', ctrl, ID_EDIT_COPY_PICTURE},
                                                   {'C', ctrl | shift, ID_EDIT_COPY_CAMERA},
                                                   {'V', ctrl | shift, ID_EDIT_PASTE_CAMERA},
                                                   {VK_F4, 0, ID_VIEW_SCENE_PANEL},
                                                   {'Z', ctrl, ID_EDIT_UNDO},
                                                   {'Z', ctrl | shift, ID_EDIT_REDO},
                                                   {'Y', ctrl, ID_EDIT_REDO}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(keys->entries[i].key, expected[i].key) << i;
        EXPECT_EQ(keys->entries[i].modifiers, expected[i].modifiers) << i;
        EXPECT_EQ(keys->entries[i].command, expected[i].command) << i;
    }

    const ToolBarResource* bar = Res().FindToolBar(IDR_MAINFRAME);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->bitmapId, 128u);
    EXPECT_EQ(bar->buttonSize, CSize(16, 15));
    // Order and zero entries are part of the comparison: seven entries, of which five are
    // commands, in groups of two, two and one.
    EXPECT_EQ(bar->buttons, (std::vector<UINT>{57600, 57601, 0, 32771, 32774, 0, 57664}));
}

TEST(OskeltResources, StringsOfTheShell) {
    // Line feeds part a string into fields, the prompt first and the tooltip second. Empty fields
    // keep their place: the text of 128 has seven fields, of which the second, fourth and fifth
    // are empty.
    const std::vector<std::pair<UINT, const wchar_t*>> expected = {
        {128, L"Oskelt\n\nOskelt\n\n\nOskelt.Document\nOskelt.Document"},
        {57344, L"Oskelt"},
        {57345, L"Ready"},
        {32771, L"Initialize scene\nInitialize"},
        {32774, L"Change parameters\nParameters"},
        {57600, L"Create a new document\nNew"},
        {57601, L"Open an existing document\nOpen"},
        {ID_HELP_KEYS, L"Show the mouse and keyboard controls\nKeyboard and Mouse"},
        {ID_FILE_EXPORT_PICTURE,
         L"Save the picture as a PNG, JPEG, BMP or SVG file\nExport Picture"},
        {ID_VIEW_RELOAD_ON_CHANGE,
         L"Load the scene again whenever its file changes on disk\nReload on Change"},
        {ID_VIEW_SMOOTH_LINES, L"Draw the lines antialiased, with soft edges\nSmooth Lines"},
        {57664, L"Display program information, version number and copyright\nAbout"},
        {57665, L"Quit the application; prompts to save documents\nExit"},
        {57680, L"Switch to the next window pane\nNext Pane"},
        {57681, L"Switch back to the previous window pane\nPrevious Pane"},
        {59136, L"EXT"},
        {59137, L"CAP"},
        {59138, L"NUM"},
        {59139, L"SCRL"},
        {59140, L"OVR"},
        {59141, L"REC"},
        {59392, L"Show or hide the toolbar\nToggle ToolBar"},
        {59393, L"Show or hide the status bar\nToggle StatusBar"},
    };
    for (const auto& [id, text] : expected) {
        EXPECT_EQ(Res().LoadString(id), CString(text)) << id;
    }
    // Both ends are included, so sixteen consecutive ids must carry the same text, which has no
    // tooltip part.
    for (UINT id = 57616; id <= 57631; ++id) {
        EXPECT_EQ(Res().LoadString(id), CString(L"Open this document")) << id;
    }

    // The stock prompts: a status-bar text, then the tooltip.
    const std::vector<std::pair<UINT, const wchar_t*>> stock = {
        {57602, L"Close"},     {57603, L"Save"},   {57604, L"Save As"}, {57632, L"Erase"},
        {57633, L"Erase All"}, {57634, L"Copy"},   {57635, L"Cut"},     {57636, L"Find"},
        {57637, L"Paste"},     {57640, L"Repeat"}, {57641, L"Replace"}, {57642, L"Select All"},
        {57643, L"Undo"},      {57644, L"Redo"},   {57653, L"Split"}};
    // Only the tooltip is fixed word for word here. The prompt just has to be there, so its
    // wording can change without touching this table.
    for (const auto& [id, tip] : stock) {
        CString prompt;
        CString tooltip;
        const CString full = Res().LoadString(id);
        EXPECT_TRUE(ResourceSet::ExtractSubString(prompt, full, 0)) << id;
        EXPECT_FALSE(prompt.IsEmpty()) << id;
        EXPECT_TRUE(ResourceSet::ExtractSubString(tooltip, full, 1)) << id;
        EXPECT_EQ(tooltip, CString(tip)) << id;
    }
}

// Whatever the menu or toolbar offers has a prompt for the status bar.
TEST(OskeltResources, EveryCommandHasAPrompt) {
    // An id may be gathered more than once, as 57600 is from the toolbar and the accelerators; it
    // is then simply checked again.
    std::vector<UINT> commands;
    for (const MenuItem& popup : Res().FindMenu(IDR_MAINFRAME)->items) {
        for (const MenuItem& item : popup.items) {
            if (item.kind == MenuItem::Kind::Command) {
                commands.push_back(item.id);
            }
        }
    }
    for (UINT id : Res().FindToolBar(IDR_MAINFRAME)->buttons) {
        // A separator runs no command and so needs no prompt.
        if (id != ID_SEPARATOR) {
            commands.push_back(id);
        }
    }
    for (const auto& entry : Res().FindAccelerators(IDR_MAINFRAME)->entries) {
        commands.push_back(entry.command);
    }
    for (UINT id : commands) {
        CString prompt;
        // The result can be ignored because the check below is on the text itself. The string is
        // declared inside the loop, so the prompt of an earlier id cannot stand in for a missing
        // one.
        ResourceSet::ExtractSubString(prompt, Res().LoadString(id), 0);
        EXPECT_FALSE(prompt.IsEmpty()) << id;
    }
}

} // namespace
