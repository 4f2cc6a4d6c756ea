#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CString.h"

// One entry of a string table. Command prompts hold the status-bar text, then
// after "\n" the tooltip.
struct StringResource {
    UINT id = 0;
    CString text;
};
