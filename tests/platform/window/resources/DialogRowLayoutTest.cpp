/*
 * Checks where the row layout puts frames, rows and the closing button, and how large the dialog
 * becomes. Each test gives LayOut an empty template, then flattens the resulting items into kind,
 * text and rectangle and compares them with an expected list. Order counts in that comparison: a
 * frame comes before its rows, a row gives its left label and then its right one, and the button
 * is last.
 */
#include "platform/window/resources/DialogRowLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace {

using Item = DialogTemplate::Item;
using Kind = Item::Kind;
using Rows = DialogRowLayout;

struct Place {
    Kind kind;
    std::string text;
    std::array<int, 4> rect; // x, y, cx, cy
    bool operator==(const Place&) const = default;
};

void PrintTo(const Place& p, std::ostream* os) {
    *os << static_cast<int>(p.kind) << " \"" << p.text << "\" " << testing::PrintToString(p.rect);
}

// Leaves out id and style, so a test that depends on them has to look at the items themselves.
std::vector<Place> PlacesOf(const DialogTemplate& dialog) {
    std::vector<Place> places;
    for (const Item& item : dialog.items) {
        places.push_back({item.kind, item.text.ToUtf8(), {item.x, item.y, item.cx, item.cy}});
    }
    return places;
}

// Only the size, 50 by 14, carries through; LayOut replaces the zero position.
Item Ok() {
    return Item::Control(Kind::DefPushButton, IDOK, L"OK", 0, 0, 50, 14, Item::TabStop);
}

TEST(DialogRowLayout, PlacesFramesRowsAndTheButtonInTheirOrder) {
    DialogTemplate dialog;
    Rows::LayOut(dialog,
                 {
                     Rows::Frame(L"A"),
                     Rows::Row(L"a1", L"does 1"),
                     Rows::Row(L"a2", L"does 2"),
                     Rows::Frame(L"B", 12),
                     Rows::Row(L"b1", L"does 3"),
                 },
                 Ok());
    // Frame A starts at 4 and its last row stands at 26, so its bottom is 26 + 16 = 42. Frame B
    // follows 4 lower, at 46; its own 12 replaces that 16, and it ends at 58 + 12 = 70. The
    // button's right edge meets the frames': 7 + 264 - 50 = 221.
    const std::vector<Place> expected = {
        {Kind::GroupBox, "A", {7, 4, 264, 38}},         {Kind::Label, "a1", {15, 16, 85, 8}},
        {Kind::Label, "does 1", {104, 16, 160, 8}},     {Kind::Label, "a2", {15, 26, 85, 8}},
        {Kind::Label, "does 2", {104, 26, 160, 8}},     {Kind::GroupBox, "B", {7, 46, 264, 24}},
        {Kind::Label, "b1", {15, 58, 85, 8}},           {Kind::Label, "does 3", {104, 58, 160, 8}},
        {Kind::DefPushButton, "OK", {221, 76, 50, 14}},
    };
    EXPECT_EQ(PlacesOf(dialog), expected);
    EXPECT_EQ(dialog.cx, 278);
    EXPECT_EQ(dialog.cy, 97);
    EXPECT_EQ(dialog.items.back().id, IDOK);
    EXPECT_EQ(dialog.items.back().style, Item::TabStop);
}

// One row more in the first frame: what lies above it stays, its frame, the
// frames below, the button and the dialog move down or grow by one pitch.
TEST(DialogRowLayout, ARowAddedMovesEverythingBelowItByOnePitch) {
    DialogTemplate before;
    Rows::LayOut(before,
                 {Rows::Frame(L"A"), Rows::Row(L"a1", L"1"), Rows::Frame(L"B"),
                  Rows::Row(L"b1", L"2"), Rows::Row(L"b2", L"3")},
                 Ok());
    DialogTemplate after;
    Rows::LayOut(after,
                 {Rows::Frame(L"A"), Rows::Row(L"a1", L"1"), Rows::Row(L"new", L"row"),
                  Rows::Frame(L"B"), Rows::Row(L"b1", L"2"), Rows::Row(L"b2", L"3")},
                 Ok());
    std::vector<Place> expected = PlacesOf(before);
    expected[0].rect[3] += 10;
    // Index 3 is frame B as long as the new labels are not in the list; shifting after the insert
    // would move them too.
    for (std::size_t i = 3; i < expected.size(); ++i) {
        expected[i].rect[1] += 10;
    }
    expected.insert(expected.begin() + 3, {{Kind::Label, "new", {15, 26, 85, 8}},
                                           {Kind::Label, "row", {104, 26, 160, 8}}});
    EXPECT_EQ(PlacesOf(after), expected);
    EXPECT_EQ(after.cx, before.cx);
    EXPECT_EQ(after.cy, before.cy + 10);
}

// Rows before any frame lie in none, at the pitch; other metrics, and a
// frame without rows.
TEST(DialogRowLayout, FollowsItsMetricsAndRowsOutsideFrames) {
    DialogRowLayout::Metrics m;
    m.margin = 5;
    m.frameWidth = 100;
    m.frameGap = 3;
    m.firstRow = 9;
    m.rowPitch = 12;
    m.rowHeight = 9;
    m.lastRowToBottom = 14;
    m.leftX = 8;
    m.leftWidth = 40;
    m.rightX = 50;
    m.rightWidth = 50;
    m.buttonGap = 2;
    DialogTemplate dialog;
    Rows::LayOut(dialog,
                 {Rows::Row(L"x", L"1"), Rows::Row(L"y", L"2"), Rows::Frame(L"Empty"),
                  Rows::Frame(L"F"), Rows::Row(L"z", L"3")},
                 Item::Control(Kind::PushButton, IDCANCEL, L"Close", 0, 0, 30, 10), m);
    // The loose rows start at frameGap, 3, and the empty frame one pitch below the second, at 15 +
    // 12 = 27. Its height is firstRow + lastRowToBottom - rowPitch, 9 + 14 - 12 = 11, as if a last
    // row stood one pitch above the first.
    const std::vector<Place> expected = {
        {Kind::Label, "x", {8, 3, 40, 9}},
        {Kind::Label, "1", {50, 3, 50, 9}},
        {Kind::Label, "y", {8, 15, 40, 9}},
        {Kind::Label, "2", {50, 15, 50, 9}},
        {Kind::GroupBox, "Empty", {5, 27, 100, 11}},
        {Kind::GroupBox, "F", {5, 41, 100, 23}},
        {Kind::Label, "z", {8, 50, 40, 9}},
        {Kind::Label, "3", {50, 50, 50, 9}},
        {Kind::PushButton, "Close", {75, 66, 30, 10}},
    };
    EXPECT_EQ(PlacesOf(dialog), expected);
    EXPECT_EQ(dialog.cx, 110);
    // The button's top, its height and the margin: 66 + 10 + 5.
    EXPECT_EQ(dialog.cy, 81);
}

} // namespace
