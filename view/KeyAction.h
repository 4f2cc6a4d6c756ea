#pragma once

#include "platform/core/AfxTypes.h"

// What a key does to the view (COskeltView::OnKeyDown): the keyboard's
// camera and scrolling.
struct KeyAction {
    enum Kind { none, turn, hscroll, vscroll, wheel, command };
    Kind kind = none;
    // Of a turn, its direction; of the wheel, 1 for a notch away from the
    // user and -1 for one towards.
    int x = 0;
    int y = 0;
    // The scroll bar's code, or the command.
    UINT code = 0;

    // Of the key nChar with the key-state flags nFlags (MK_CONTROL);
    // none for a key the view has no use for.
    static KeyAction Of(UINT nChar, UINT nFlags);
};
