/*
 * Makes pens by checking the request, filling a fresh handle and attaching it.
 */
#include "platform/draw/CPen.h"

#include "platform/core/CResourceException.h"
#include "platform/draw/GdiConstants.h"

CPen::CPen(int style, int width, COLORREF color) {
    if (!CreatePen(style, width, color)) {
        throw new CResourceException(L"the pen cannot be made");
    }
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    if ((style != PS_SOLID && style != PS_DASH) || width < 0 || width > kMaxWidth) {
        return FALSE;
    }
    auto handle = std::make_shared<Handle>();
    handle->kind = Kind::Pen;
    handle->color = MakeRgb32(GetRValue(color), GetGValue(color), GetBValue(color));
    handle->width = width;
    handle->dashed = style == PS_DASH;
    // Contexts that still hold the old handle keep drawing with it, since it is replaced here and
    // not changed.
    Attach(std::move(handle));
    return TRUE;
}
