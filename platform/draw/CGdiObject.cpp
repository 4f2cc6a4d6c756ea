/*
 * Ties each wrapper to the drawing object it shares with contexts and hands out the stock objects.
 * Every change of m_handle here goes through Attach, so a handle's owner names the wrapper that
 * took it last, or is null once that wrapper let go.
 */
#include "platform/draw/CGdiObject.h"

#include "platform/draw/CBitmap.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/CPen.h"
#include "platform/draw/GdiConstants.h"

#include <utility>

CGdiObject::~CGdiObject() {
    // DeleteObject would refuse a stock object and leave its handle's owner pointing at a
    // destroyed wrapper.
    Attach(nullptr);
}

BOOL CGdiObject::DeleteObject() {
    if (m_stock || m_handle == nullptr) {
        return FALSE;
    }
    Attach(nullptr);
    return TRUE;
}

void CGdiObject::Attach(std::shared_ptr<Handle> handle) {
    // Another wrapper may have attached the same handle since, and its claim must survive.
    if (m_handle != nullptr && m_handle->owner == this) {
        m_handle->owner = nullptr;
    }
    m_handle = std::move(handle);
    if (m_handle != nullptr) {
        m_handle->owner = this;
    }
}

std::shared_ptr<CGdiObject::Handle> CGdiObject::TakeHandle() {
    // This copy keeps the handle alive while Attach drops the wrapper's reference.
    std::shared_ptr<Handle> handle = m_handle;
    Attach(nullptr);
    return handle;
}

namespace {

// Stock objects are made once, on first use, and never change afterwards.
template <typename T>
class StockObject : public T {
public:
    template <typename Make>
    explicit StockObject(Make make) {
        make(static_cast<T&>(*this));
        this->MakeStock();
    }
};

} // namespace

CGdiObject* CGdiObject::GetStockObject(int index) {
    switch (index) {
    case WHITE_BRUSH: {
        static StockObject<CBrush> brush([](CBrush& b) { b.CreateSolidBrush(RGB(255, 255, 255)); });
        return &brush;
    }
    case NULL_BRUSH: {
        static StockObject<CBrush> brush([](CBrush& b) { b.CreateHollowBrush(); });
        return &brush;
    }
    case BLACK_PEN: {
        static StockObject<CPen> pen([](CPen& p) { p.CreatePen(PS_SOLID, 1, RGB(0, 0, 0)); });
        return &pen;
    }
    default:
        return nullptr;
    }
}

CGdiObject* CGdiObject::GetDefaultBitmap() {
    static StockObject<CBitmap> bitmap([](CBitmap& b) { b.CreateEmpty(); });
    return &bitmap;
}
