#include "platform/draw/CBrush.h"

#include "platform/core/CAppHost.h"
#include "platform/core/CResourceException.h"
#include "platform/draw/GdiConstants.h"

#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>

CBrush::CBrush(COLORREF color) {
    if (!CreateSolidBrush(color)) {
        throw new CResourceException(L"the brush cannot be made");
    }
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    auto handle = std::make_shared<Handle>();
    handle->kind = Kind::Brush;
    handle->color = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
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
    if (index != COLOR_WINDOW) {
        return nullptr;
    }
    // Made once and never changed: the colour is looked up when it paints.
    static CBrush* const window = [] {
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
    const bool window = index == COLOR_WINDOW;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return window ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }
    const QColor c = QGuiApplication::palette().color(window ? QPalette::Base : QPalette::Text);
    return RGB(c.red(), c.green(), c.blue());
}
