#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CString.h"

#include <vector>

// A menu as the resource script gives it. Item texts keep their markup: "&"
// marks the mnemonic ("&&" is a literal ampersand) and what follows "\t" is the
// key shown at the right edge, for display only; the keys themselves are in the
// accelerator table.
struct MenuResource {
    struct Item {
        enum class Kind { Command, Separator, Popup };

        Kind kind = Kind::Command;
        UINT id = 0; // the command; 0 for separators and pop-ups
        CString text;
        bool grayed = false;
        bool checked = false;
        std::vector<Item> items; // a pop-up's own items

        static Item Command(UINT commandId, CString itemText) {
            Item item;
            item.id = commandId;
            item.text = std::move(itemText);
            return item;
        }
        static Item Separator() {
            Item item;
            item.kind = Kind::Separator;
            return item;
        }
        static Item Popup(CString itemText, std::vector<Item> popupItems) {
            Item item;
            item.kind = Kind::Popup;
            item.text = std::move(itemText);
            item.items = std::move(popupItems);
            return item;
        }

        // The text before "\t", mnemonic marks included.
        CString GetLabel() const {
            const std::wstring& s = text.Str();
            return CString(s.substr(0, s.find(L'\t')));
        }
        // The key text after "\t", or empty.
        CString GetKeyText() const {
            const std::wstring& s = text.Str();
            const auto tab = s.find(L'\t');
            return tab == std::wstring::npos ? CString() : CString(s.substr(tab + 1));
        }
    };

    UINT id = 0;
    std::vector<Item> items; // the menu bar: normally pop-ups only
};
