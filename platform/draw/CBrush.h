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
// COLOR_WINDOW paints in the Base colour of the application palette at the time
// it paints (white on Qt's default palette), the colour Qt gives the background
// of views and text fields. Null for the colours this layer does not have.
CBrush* GetSysColorBrush(int index);

// The colour that GetSysColorBrush(index) paints with now, and for
// COLOR_WINDOWTEXT the colour of text on it (Qt's Text role); 0 for the
// colours this layer does not have. The host's own colour comes first
// (CAppHost::GetSystemColor); without a GUI application, white and black. It
// reads the application palette: call it on the application's thread and
// hand the colour to other threads.
COLORREF GetSysColor(int index);
