#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CString.h"
#include "platform/window/AfxRes.h"

#include <vector>

// A dialog as the resource script gives it. Positions and sizes are in dialog
// units: a quarter of the dialog font's average character width across, an
// eighth of its height down, measured from the top left of the client area.
// The items' order is the tab order.
struct DialogTemplate {
    // Styles of the dialog window.
    static constexpr DWORD ModalFrame = 0x00000080;
    static constexpr DWORD SysMenu = 0x00080000;
    static constexpr DWORD Caption = 0x00C00000;
    static constexpr DWORD Popup = 0x80000000;

    struct Item {
        enum class Kind { PushButton, DefPushButton, GroupBox, Label, Edit, Icon };

        // Styles of an item.
        static constexpr DWORD AutoHScroll = 0x00000080; // edits: the text scrolls sideways
        static constexpr DWORD TabStop = 0x00010000;
        static constexpr DWORD Group = 0x00020000;
        static constexpr DWORD Border = 0x00800000;

        Kind kind = Kind::Label;
        int id = IDC_STATIC;
        CString text;    // labels "&" a mnemonic; edits their initial text
        UINT iconId = 0; // icons: the icon resource shown
        int x = 0;
        int y = 0;
        int cx = 0;
        int cy = 0;
        DWORD style = 0;

        bool IsTabStop() const { return (style & TabStop) != 0; }

        static Item Control(Kind kind, int id, const wchar_t* text, int x, int y, int cx, int cy,
                            DWORD style = 0) {
            Item item;
            item.kind = kind;
            item.id = id;
            item.text = text;
            item.x = x;
            item.y = y;
            item.cx = cx;
            item.cy = cy;
            item.style = style;
            return item;
        }
    };

    UINT id = 0;
    CString caption;
    int cx = 0;
    int cy = 0;
    // "MS Shell Dlg" names the system's dialog font rather than a family.
    CString fontName;
    int pointSize = 8;
    DWORD style = 0;
    std::vector<Item> items;

    // The first item with that id, or null.
    const Item* FindItem(int itemId) const {
        for (const Item& item : items) {
            if (item.id == itemId) {
                return &item;
            }
        }
        return nullptr;
    }
};
