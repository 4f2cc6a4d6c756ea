/*
 * Makes the handles behind the brushes and finds the system colours. A solid brush fixes its
 * colour when it is made; a system brush stores only an index, which the drawing context resolves
 * through GetSysColor whenever it paints.
 */
#include "platform/draw/CBrush.h"

#include "platform/core/CAppHost.h"
#include "platform/core/CResourceException.h"
#include "platform/draw/DesktopColors.h"
#include "platform/draw/GdiConstants.h"

CBrush::CBrush(COLORREF color) {
    if (!CreateSolidBrush(color)) {
        throw new CResourceException(L"the brush cannot be made");
    }
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    auto handle = std::make_shared<Handle>();
    handle->kind = Kind::Brush;
    // Red moves from the low byte of a COLORREF to the place it has in a pixel: RGB(255, 0, 0) is
    // 0x0000ff and becomes 0xffff0000.
    handle->color = MakeRgb32(GetRValue(color), GetGValue(color), GetBValue(color));
    Attach(std::move(handle));
    return TRUE;
}

void CBrush::CreateHollowBrush() {
    auto handle = std::make_shared<Handle>();
    handle->kind = Kind::Brush;
    handle->hollow = true;
    Attach(std::move(handle));
}

void CBrush::CreateSystemBrush(int index) {
    auto handle = std::make_shared<Handle>();
    handle->kind = Kind::Brush;
    handle->sysColor = index;
    Attach(std::move(handle));
}

CBrush* GetSysColorBrush(int index) {
    // COLOR_WINDOWTEXT has a colour in GetSysColor but no brush here.
    if (index != COLOR_WINDOW) {
        return nullptr;
    }
    // Made once and never changed: the colour is looked up when it paints.
    static CBrush* const window = [] {
        // Static, so the returned pointer stays valid after the lambda ends.
        static CBrush brush;
        brush.CreateSystemBrush(COLOR_WINDOW);
        brush.MakeStock();
        return &brush;
    }();
    return window;
}

COLORREF GetSysColor(int index) {
    if (index != COLOR_WINDOW && index != COLOR_WINDOWTEXT) {
        return 0;
    }
    COLORREF own = 0;
    if (const CAppHost* host = AfxGetHost(); host != nullptr && host->GetSystemColor(index, own)) {
        return own;
    }
    if (DesktopColors::Get(index, own)) {
        return own;
    }
    return index == COLOR_WINDOW ? RGB(255, 255, 255) : RGB(0, 0, 0);
}
