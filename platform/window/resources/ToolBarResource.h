#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CSize.h"

#include <vector>

// A toolbar: its buttons in order, 0 standing for a separator. The images come
// from one bitmap strip of buttonSize cells, one cell for each button that is
// not a separator, in the same order.
struct ToolBarResource {
    UINT id = 0;
    UINT bitmapId = 0;
    CSize buttonSize{16, 15};
    std::vector<UINT> buttons;
};
