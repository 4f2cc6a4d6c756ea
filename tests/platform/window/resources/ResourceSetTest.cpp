/*
 * Checks lookup by id in a resource set and the splitting of the texts that resources carry. The
 * lookup test fills one set by hand and asks it for ids that are there and ids that are not. The
 * splitting tests need no set: they take newline-separated parts out of a string by index, and
 * divide a menu item's text at its tab.
 */
#include "platform/window/resources/ResourceSet.h"

#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Id 128 is given to a resource of each kind, while 7 belongs to a string alone, so a lookup that
// mixed up the kinds would show.
ResourceSet MakeSet() {
    ResourceSet set;
    set.strings = {{128, L"string 128"}, {7, L"seven"}};
    set.menus = {{128, {MenuResource::Item::Popup(L"&File", {})}}};
    set.toolBars = {{128, 128, {16, 15}, {1, 0, 2}}};
    AcceleratorResource table;
    table.id = 128;
    table.entries = {{'N', AcceleratorResource::Control, 57600}};
    set.accelerators = {table};
    DialogTemplate dialog;
    dialog.id = 128;
    dialog.caption = L"Dialog 128";
    set.dialogs = {dialog};
    return set;
}

// Every kind has ids of its own: one id may name a resource of each kind.
TEST(ResourceSet, FindsEachKindByItsOwnIds) {
    const ResourceSet set = MakeSet();
    // The finders return pointers, null for an unknown id; the fatal check keeps the next line
    // from dereferencing null.
    ASSERT_NE(set.FindString(128), nullptr);
    EXPECT_EQ(*set.FindString(128), CString(L"string 128"));
    ASSERT_NE(set.FindMenu(128), nullptr);
    EXPECT_EQ(set.FindMenu(128)->items.at(0).text, CString(L"&File"));
    ASSERT_NE(set.FindToolBar(128), nullptr);
    EXPECT_EQ(set.FindToolBar(128)->buttons, (std::vector<UINT>{1, 0, 2}));
    ASSERT_NE(set.FindAccelerators(128), nullptr);
    EXPECT_EQ(set.FindAccelerators(128)->entries.at(0).command, 57600u);
    ASSERT_NE(set.FindDialog(128), nullptr);
    EXPECT_EQ(set.FindDialog(128)->caption, CString(L"Dialog 128"));

    EXPECT_EQ(set.FindString(129), nullptr);
    EXPECT_EQ(set.FindMenu(7), nullptr);
    EXPECT_EQ(set.FindToolBar(7), nullptr);
    EXPECT_EQ(set.FindAccelerators(7), nullptr);
    EXPECT_EQ(set.FindDialog(7), nullptr);
    EXPECT_EQ(set.LoadString(7), CString(L"seven"));
    // Unlike FindString, LoadString answers an unknown id with an empty string.
    EXPECT_EQ(set.LoadString(8), CString());
}

TEST(ResourceSet, ExtractSubStringSplitsAtEveryNewline) {
    const CString full = L"Oskelt\n\nOskelt\n\n\nOskelt.Document\nOskelt.Document";
    // Six newlines make seven parts, indexes 0 to 6; neighbouring newlines enclose empty parts,
    // which still count and still return true.
    const std::vector<CString> expected = {
        L"Oskelt", L"", L"Oskelt", L"", L"", L"Oskelt.Document", L"Oskelt.Document"};
    for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
        // Starting from a stale value proves that an empty part overwrites what was there.
        CString part = L"stale";
        EXPECT_TRUE(ResourceSet::ExtractSubString(part, full, i)) << i;
        EXPECT_EQ(part, expected[static_cast<std::size_t>(i)]) << i;
    }
    CString past = L"stale";
    // One past the last part: the call fails and also clears the output, so the return value is
    // what tells a missing part from an empty one.
    EXPECT_FALSE(ResourceSet::ExtractSubString(past, full, 7));
    EXPECT_EQ(past, CString());
    EXPECT_FALSE(ResourceSet::ExtractSubString(past, full, -1));

    CString prompt;
    CString tip;
    EXPECT_TRUE(ResourceSet::ExtractSubString(prompt, L"Initialize scene\nInitialize", 0));
    EXPECT_TRUE(ResourceSet::ExtractSubString(tip, L"Initialize scene\nInitialize", 1));
    EXPECT_EQ(prompt, CString(L"Initialize scene"));
    EXPECT_EQ(tip, CString(L"Initialize"));
    EXPECT_TRUE(ResourceSet::ExtractSubString(prompt, L"Open this document", 0));
    EXPECT_EQ(prompt, CString(L"Open this document"));
    EXPECT_FALSE(ResourceSet::ExtractSubString(tip, L"Open this document", 1));
}

TEST(MenuResource, ItemTextSplitsIntoLabelAndKeyText) {
    const auto withKey = MenuResource::Item::Command(57601, L"&Open...\tCtrl+O");
    EXPECT_EQ(withKey.GetLabel(), CString(L"&Open..."));
    EXPECT_EQ(withKey.GetKeyText(), CString(L"Ctrl+O"));
    // Without a tab the whole text is the label and the key text is empty.
    const auto plain = MenuResource::Item::Command(57665, L"E&xit");
    EXPECT_EQ(plain.GetLabel(), CString(L"E&xit"));
    EXPECT_EQ(plain.GetKeyText(), CString());
}

} // namespace
