#include "platform/draw/DesktopColors.h"

// The answer of a program that draws without a window system.
bool DesktopColors::Get(int index, COLORREF& color) {
    (void)index;
    (void)color;
    return false;
}
