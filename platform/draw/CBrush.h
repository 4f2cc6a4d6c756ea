#pragma once

#include "platform/core/Colorref.h"
#include "platform/draw/CGdiObject.h"

// A brush: a solid colour, the stock hollow brush (SelectStockObject with
// NULL_BRUSH), or a system brush (GetSysColorBrush).
class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // Raises CResourceException when the brush cannot be made.
    explicit CBrush(COLORREF color);

    BOOL CreateSolidBrush(COLORREF color);

private:
    friend class CGdiObject;
    friend CBrush* GetSysColorBrush(int index);

    void CreateHollowBrush();
    void CreateSystemBrush(int index);
};

// The system's brush of a system colour, owned by the system: never delete it.
// COLOR_WINDOW paints in the colour GetSysColor gives at the time it paints. Null for the colours
// this layer does not have.
CBrush* GetSysColorBrush(int index);

// The colour that GetSysColorBrush(index) paints with now, and for
// COLOR_WINDOWTEXT the colour of text on it; 0 for the
// colours this layer does not have. The host's own colour comes first
// (CAppHost::GetSystemColor), then the desktop's (DesktopColors); without a
// desktop, white and black. The desktop's come from the application palette:
// call it on the application's thread and hand the colour to other threads.
COLORREF GetSysColor(int index);
