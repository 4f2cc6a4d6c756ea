/*
 * Maps a key press to an action through a constant table with one row for each key, one column for
 * the key alone and one for it with Ctrl. KeyAction::Of finds the row and picks the column; it
 * only returns the action, and carrying it out is left to the caller.
 */
#include "view/KeyAction.h"

#include "platform/window/CScrollView.h"
#include "platform/window/VirtualKeys.h"
#include "view/COskeltView.h"

#include <algorithm>
#include <iterator>

namespace {

// A key and what it does without Ctrl and with it.
struct KeyRow {
    // A virtual-key code. The digits of the main row have their character as code, while those of
    // the numeric pad have codes, and so rows, of their own.
    UINT key;
    KeyAction plain;
    KeyAction control;
};

using View = COskeltView;
constexpr KeyAction Turn(int x, int y) {
    return {KeyAction::turn, x, y, 0};
}
constexpr KeyAction Action(KeyAction::Kind kind, UINT code) {
    return {kind, 0, 0, code};
}
// The notch goes where Turn puts x: Wheel(-1) is {wheel, -1, 0, 0}.
constexpr KeyAction Wheel(int notch) {
    return {KeyAction::wheel, notch, 0, 0};
}

// Both columns must be filled, as Of does not fall back from one to the other; a key that ignores
// Ctrl repeats its action. Of takes the first match, so a second row for the same key would have
// no effect.
constexpr KeyRow kKeys[] = {
    {VK_LEFT, Turn(-1, 0), Action(KeyAction::hscroll, SB_LINELEFT)},
    {VK_RIGHT, Turn(1, 0), Action(KeyAction::hscroll, SB_LINERIGHT)},
    {VK_UP, Turn(0, -1), Action(KeyAction::vscroll, SB_LINEUP)},
    {VK_DOWN, Turn(0, 1), Action(KeyAction::vscroll, SB_LINEDOWN)},
    {VK_PRIOR, Action(KeyAction::vscroll, SB_PAGEUP), Action(KeyAction::vscroll, SB_PAGEUP)},
    {VK_NEXT, Action(KeyAction::vscroll, SB_PAGEDOWN), Action(KeyAction::vscroll, SB_PAGEDOWN)},
    {VK_OEM_PLUS, Wheel(1), Wheel(1)},
    {VK_ADD, Wheel(1), Wheel(1)},
    {VK_OEM_MINUS, Wheel(-1), Wheel(-1)},
    {VK_SUBTRACT, Wheel(-1), Wheel(-1)},
    {VK_HOME, Action(KeyAction::command, View::ID_VIEW_INITIALIZE),
     Action(KeyAction::command, View::ID_VIEW_INITIALIZE)},
    {'1', Action(KeyAction::command, View::ID_VIEW_FRONT),
     Action(KeyAction::command, View::ID_VIEW_BACK)},
    {VK_NUMPAD1, Action(KeyAction::command, View::ID_VIEW_FRONT),
     Action(KeyAction::command, View::ID_VIEW_BACK)},
    {'3', Action(KeyAction::command, View::ID_VIEW_RIGHT),
     Action(KeyAction::command, View::ID_VIEW_LEFT)},
    {VK_NUMPAD3, Action(KeyAction::command, View::ID_VIEW_RIGHT),
     Action(KeyAction::command, View::ID_VIEW_LEFT)},
    {'7', Action(KeyAction::command, View::ID_VIEW_TOP),
     Action(KeyAction::command, View::ID_VIEW_BOTTOM)},
    {VK_NUMPAD7, Action(KeyAction::command, View::ID_VIEW_TOP),
     Action(KeyAction::command, View::ID_VIEW_BOTTOM)},
    {'9', Action(KeyAction::command, View::ID_VIEW_ISOMETRIC),
     Action(KeyAction::command, View::ID_VIEW_ISOMETRIC)},
    {VK_NUMPAD9, Action(KeyAction::command, View::ID_VIEW_ISOMETRIC),
     Action(KeyAction::command, View::ID_VIEW_ISOMETRIC)},
    {'5', Action(KeyAction::command, View::ID_VIEW_ORTHOGRAPHIC),
     Action(KeyAction::command, View::ID_VIEW_ORTHOGRAPHIC)},
    {VK_NUMPAD5, Action(KeyAction::command, View::ID_VIEW_ORTHOGRAPHIC),
     Action(KeyAction::command, View::ID_VIEW_ORTHOGRAPHIC)},
};

} // namespace

// Expects Ctrl as the MK_CONTROL bit of nFlags, which the caller has to set; other bits are
// ignored. '1' gives the front view without it and the back view with it.
KeyAction KeyAction::Of(UINT nChar, UINT nFlags) {
    const KeyRow* row = std::find_if(std::begin(kKeys), std::end(kKeys),
                                     [nChar](const KeyRow& r) { return r.key == nChar; });
    if (row == std::end(kKeys)) {
        // A key without a row gets a KeyAction initialized from empty braces.
        return {};
    }
    return (nFlags & MK_CONTROL) != 0 ? row->control : row->plain;
}
