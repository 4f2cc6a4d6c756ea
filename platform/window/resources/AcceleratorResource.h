#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/window/VirtualKeys.h"

#include <vector>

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
