/*
 * Builds the items in one pass over the entries, with nextRow and bottom as running positions from
 * the top down. A frame's height is known only after its last row, so a frame is added with height
 * 0 and completed when the next frame or the end of the entries closes it. The button and the
 * dialog's size follow from the final bottom.
 */
#include "platform/window/resources/DialogRowLayout.h"

#include <cstddef>
#include <optional>

namespace {

using Item = DialogTemplate::Item;

Item Text(const wchar_t* text, int x, int y, int cx, int cy) {
    return Item::Control(Item::Kind::Label, IDC_STATIC, text, x, y, cx, cy);
}

} // namespace

void DialogRowLayout::LayOut(DialogTemplate& dialog, std::initializer_list<Entry> entries,
                             Item button, const Metrics& metrics) {
    const Metrics& m = metrics;
    // An index rather than a pointer, because adding rows can reallocate dialog.items.
    std::optional<std::size_t> openFrame; // the index of the frame the rows go into
    int lastRowToBottom = m.lastRowToBottom;
    int bottom = 0;           // of the last frame or row so far
    int nextRow = m.frameGap; // the top of the next row
    const auto closeFrame = [&] {
        if (openFrame) {
            Item& frame = dialog.items[*openFrame];
            // nextRow is already one pitch past the last row. With the default metrics, a first
            // frame at 4 with two rows has them at 16 and 26 and nextRow at 36, so bottom is 36 -
            // 10 + 16 = 42 and the height 38.
            bottom = nextRow - m.rowPitch + lastRowToBottom;
            frame.cy = bottom - frame.y;
            nextRow = bottom + m.frameGap;
            openFrame.reset();
        }
    };
    for (const Entry& entry : entries) {
        if (entry.frame) {
            closeFrame();
            const int top = bottom + m.frameGap;
            dialog.items.push_back(Item::Control(Item::Kind::GroupBox, IDC_STATIC, entry.left,
                                                 m.margin, top, m.frameWidth, 0));
            openFrame = dialog.items.size() - 1;
            lastRowToBottom =
                entry.lastRowToBottom != 0 ? entry.lastRowToBottom : m.lastRowToBottom;
            nextRow = top + m.firstRow;
            continue;
        }
        dialog.items.push_back(Text(entry.left, m.leftX, nextRow, m.leftWidth, m.rowHeight));
        dialog.items.push_back(Text(entry.right, m.rightX, nextRow, m.rightWidth, m.rowHeight));
        // Counts for rows outside a frame; closing a frame overwrites it.
        bottom = nextRow + m.rowHeight;
        nextRow += m.rowPitch;
    }
    closeFrame();
    button.x = m.margin + m.frameWidth - button.cx;
    button.y = bottom + m.buttonGap;
    dialog.items.push_back(button);
    dialog.cx = 2 * m.margin + m.frameWidth;
    dialog.cy = button.y + button.cy + m.margin;
}

void DialogRowLayout::LayOut(DialogTemplate& dialog, std::initializer_list<Entry> entries,
                             Item button) {
    LayOut(dialog, entries, button, Metrics());
}
