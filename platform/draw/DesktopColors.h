#pragma once

#include "platform/core/Colorref.h"

// The desktop's system colours, which GetSysColor falls back on. The program
// links one of two answers: the window system's part answers from the
// application palette of a GUI application (DesktopColors.cpp, on Qt); a
// program without a window system has no desktop (NoDesktopColors.cpp).
class DesktopColors {
public:
    // The desktop's colour of index (COLOR_WINDOW: the Base colour of views
    // and text fields; COLOR_WINDOWTEXT: the Text colour on it). False when
    // there is no desktop or it has no such colour.
    static bool Get(int index, COLORREF& color);
};
