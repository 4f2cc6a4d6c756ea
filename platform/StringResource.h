#pragma once

#include "platform/AfxTypes.h"
#include "platform/CString.h"

// One entry of a string table. Command prompts hold the status-bar text, then
// after "\n" the tooltip.
struct StringResource {
    UINT id = 0;
    CString text;
};
