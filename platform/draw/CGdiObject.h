#pragma once

#include "platform/core/AfxTypes.h"

#include "platform/draw/PixelBuffer.h"
#include "platform/draw/Rgb32.h"

#include <memory>

// Base of pens, brushes and bitmaps. The drawing object itself lives in a
// handle that the wrapper and every context that selects it share: deleting
// or destroying the wrapper while a context still holds the object leaves the
// context drawing with it until it selects something else, never with freed
// memory. Once the wrapper has let go, SelectObject gives null for it as the
// previous object.
//
// Stock objects (SelectStockObject, GetSysColorBrush) belong to the system:
// DeleteObject refuses them.
class CGdiObject {
public:
    enum class Kind { Pen, Brush, Bitmap };

    // The drawing object a wrapper and the contexts share.
    struct Handle {
        Kind kind = Kind::Pen;
        CGdiObject* owner = nullptr; // the wrapper, null once it let go
        // Pens: colour and width in pixels (0 and 1 are both one pixel wide).
        Rgb32 color = 0xFF000000;
        int width = 1;
        bool dashed = false; // PS_DASH
        // Brushes: a hollow brush paints nothing; a system brush takes its
        // colour from the application palette when it paints.
        bool hollow = false;
        int sysColor = -1;
        // Bitmaps: the pixels; a null picture for the empty bitmap.
        PixelBuffer image;
    };

    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    // Lets go of the drawing object. FALSE for an empty wrapper and for stock
    // objects, which stay as they are.
    BOOL DeleteObject();

    // The wrapper holds a drawing object.
    bool IsValid() const { return m_handle != nullptr; }

    // The stock object of index (WHITE_BRUSH, NULL_BRUSH, BLACK_PEN), or null
    // for an index this layer does not have.
    static CGdiObject* GetStockObject(int index);

    // The bitmap a new memory context starts with: empty, so drawing into a
    // context without a bitmap of its own goes nowhere.
    static CGdiObject* GetDefaultBitmap();

protected:
    CGdiObject() = default;

    // Takes handle as this wrapper's drawing object, letting go of the old one.
    void Attach(std::shared_ptr<Handle> handle);
    // Lets go of the drawing object and gives it to the caller.
    std::shared_ptr<Handle> TakeHandle();
    // Makes this wrapper a stock object that DeleteObject refuses.
    void MakeStock() { m_stock = true; }
    // The drawing object, null for an empty wrapper.
    Handle* GetHandle() const { return m_handle.get(); }

private:
    friend class CDC;

    std::shared_ptr<Handle> m_handle;
    bool m_stock = false;
};
