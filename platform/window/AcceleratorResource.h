#pragma once

#include "platform/core/AfxTypes.h"

#include <vector>

// Virtual-key codes used in accelerator tables. Letters and digits are their
// upper-case ASCII codes ('N', '0').
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F2 = 0x71;
inline constexpr UINT VK_F3 = 0x72;
inline constexpr UINT VK_F4 = 0x73;
inline constexpr UINT VK_F5 = 0x74;
inline constexpr UINT VK_F6 = 0x75;
inline constexpr UINT VK_F7 = 0x76;
inline constexpr UINT VK_F8 = 0x77;
inline constexpr UINT VK_F9 = 0x78;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr UINT VK_F11 = 0x7A;
inline constexpr UINT VK_F12 = 0x7B;

// A table of keys that send commands, whatever has the focus in the frame.
struct AcceleratorResource {
    // Modifier flags of an entry; an entry fires only with exactly these held.
    static constexpr UINT Shift = 0x04;
    static constexpr UINT Control = 0x08;
    static constexpr UINT Alt = 0x10;

    struct Entry {
        UINT key = 0; // a virtual-key code
        UINT modifiers = 0;
        UINT command = 0;
    };

    UINT id = 0;
    std::vector<Entry> entries;
};
