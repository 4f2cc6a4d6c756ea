#pragma once

#include "platform/window/resources/DialogTemplate.h"

#include <initializer_list>

// Lays out a dialog of framed rows from their order: frames one under the
// other across the dialog, in each a row a line of two texts (what to do on
// the left, what it does on the right), and a button at the bottom right
// under the last frame. A row added moves every row and frame below it, the
// button and the dialog's height with it. The items keep the entries' order,
// which is the tab order: a frame, then the left and the right text of each
// of its rows, the button last. Dialog units throughout.
class DialogRowLayout {
public:
    struct Metrics {
        int margin = 7; // the dialog's edges to the frames and to the button
        int frameWidth = 264;
        int frameGap = 4;  // above each frame
        int firstRow = 12; // a frame's top to the top of its first row
        int rowPitch = 10; // a row's top to the next one's
        int rowHeight = 8;
        int lastRowToBottom = 16; // the top of a frame's last row to the frame's bottom
        int leftX = 15;
        int leftWidth = 85;
        int rightX = 104;
        int rightWidth = 160;
        int buttonGap = 6; // the last frame's bottom to the button
    };

    // A frame that holds the rows after it; lastRowToBottom, when not 0, in
    // place of the metrics' for this frame.
    struct Entry {
        bool frame = false;
        const wchar_t* left = L"";
        const wchar_t* right = L"";
        int lastRowToBottom = 0;
    };
    static Entry Frame(const wchar_t* caption, int lastRowToBottom = 0) {
        return {true, caption, L"", lastRowToBottom};
    }
    static Entry Row(const wchar_t* left, const wchar_t* right) { return {false, left, right, 0}; }

    // Appends the entries' items and the button (its size its own, its place
    // the layout's) to dialog.items, and sets the dialog's size. The rows
    // before the first frame, if any, lie in no frame.
    static void LayOut(DialogTemplate& dialog, std::initializer_list<Entry> entries,
                       DialogTemplate::Item button, const Metrics& metrics);
    // The same with the metrics' defaults.
    static void LayOut(DialogTemplate& dialog, std::initializer_list<Entry> entries,
                       DialogTemplate::Item button);
};
