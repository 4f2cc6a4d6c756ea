/*
 * Carries out the drawing calls of every kind of context. Fills, outlines and lines add the
 * viewport origin and go either to the pixels that Surface finds, painted by RasterSurface and
 * RasterLines, or, in a vector context, to the Vector functions. Begin puts a context in use and
 * DeleteDC ends it. The selected pen, brush and bitmap are held as shared handles, so they live on
 * while selected even when their wrappers are gone.
 */
#include "platform/draw/CDC.h"

#include "platform/draw/CBitmap.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/CPen.h"
#include "platform/draw/GdiConstants.h"
#include "platform/draw/RasterLines.h"

#include <algorithm>
#include <utility>

namespace {

using i64 = std::int64_t;

// A system brush is resolved here at each fill, so a changed window colour shows the next time
// something is painted.
Rgb32 BrushColor(const CGdiObject::Handle& brush) {
    if (brush.sysColor == COLOR_WINDOW) {
        const COLORREF color = GetSysColor(COLOR_WINDOW);
        return MakeRgb32(GetRValue(color), GetGValue(color), GetBValue(color));
    }
    return brush.color;
}

} // namespace

CDC::CDC() = default;

CDC::~CDC() {
    DeleteDC();
}

// Gives every kind a pen and a brush, which is why Rectangle, Outline and PolyPolyline read them
// without a null check once the kind is not None.
void CDC::Begin(Kind kind, PixelBuffer* target) {
    DeleteDC();
    m_kind = kind;
    m_target = target;
    m_pen = CGdiObject::GetStockObject(BLACK_PEN)->m_handle;
    m_brush = CGdiObject::GetStockObject(WHITE_BRUSH)->m_handle;
    if (kind == Kind::Memory) {
        m_bitmap = CGdiObject::GetDefaultBitmap()->m_handle;
    }
    m_position = CPoint();
    m_viewportOrg = CPoint();
    m_smoothLines = false;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
    (void)dc;
    Begin(Kind::Memory, nullptr);
    return TRUE;
}

BOOL CDC::DeleteDC() {
    if (m_kind == Kind::None) {
        return FALSE;
    }
    m_kind = Kind::None;
    m_target = nullptr;
    m_pen.reset();
    m_brush.reset();
    m_bitmap.reset();
    return TRUE;
}

PixelBuffer* CDC::PaintSurface() const {
    return m_target;
}

bool CDC::KeepBlit(i64 /*x*/, i64 /*y*/, int /*width*/, int /*height*/, const PixelBuffer& /*from*/,
                   i64 /*xSrc*/, i64 /*ySrc*/) {
    return false;
}

// Decides where pixels go. Window and vector contexts, and a bitmap without pixels, give null,
// which the callers treat as nothing to paint rather than as a failure.
PixelBuffer* CDC::Surface() const {
    PixelBuffer* image = nullptr;
    if (m_kind == Kind::Memory && m_bitmap != nullptr) {
        image = &m_bitmap->image;
    } else if (m_kind == Kind::Paint) {
        image = PaintSurface();
    }
    return image != nullptr && !image->IsNull() ? image : nullptr;
}

// The slot takes the object's handle, not the object: if the wrapper is later given another
// handle, this context goes on with the one it has. The previous wrapper is reached through its
// handle's owner. Matching the kind keeps each slot to one sort of object, so the callers' casts
// hold.
CGdiObject* CDC::Select(HandlePtr& slot, CGdiObject* object, CGdiObject::Kind kind) {
    if (m_kind == Kind::None || object == nullptr || object->m_handle == nullptr ||
        object->m_handle->kind != kind) {
        return nullptr;
    }
    HandlePtr previous = std::exchange(slot, object->m_handle);
    return previous != nullptr ? previous->owner : nullptr;
}

CPen* CDC::SelectObject(CPen* pen) {
    return static_cast<CPen*>(Select(m_pen, pen, CGdiObject::Kind::Pen));
}

CBrush* CDC::SelectObject(CBrush* brush) {
    return static_cast<CBrush*>(Select(m_brush, brush, CGdiObject::Kind::Brush));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    // Tested here because Select accepts a context of any kind that is in use.
    if (m_kind != Kind::Memory) {
        return nullptr;
    }
    return static_cast<CBitmap*>(Select(m_bitmap, bitmap, CGdiObject::Kind::Bitmap));
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (object == nullptr || object->m_handle == nullptr) {
        return nullptr;
    }
    // The handle's kind picks the overload, as the static type is only the base class.
    switch (object->m_handle->kind) {
    case CGdiObject::Kind::Pen:
        return SelectObject(static_cast<CPen*>(object));
    case CGdiObject::Kind::Brush:
        return SelectObject(static_cast<CBrush*>(object));
    case CGdiObject::Kind::Bitmap:
        return SelectObject(static_cast<CBitmap*>(object));
    }
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) {
    CGdiObject* stock = CGdiObject::GetStockObject(index);
    return stock != nullptr ? SelectObject(stock) : nullptr;
}

// The Vector functions do nothing by default: they are called only for Kind::Vector, whose derived
// class overrides them.
void CDC::VectorFill(i64, i64, i64, i64, Rgb32) {}

bool CDC::IsPenDashed() const {
    return m_pen != nullptr && m_pen->dashed;
}

void CDC::VectorOutline(i64, i64, i64, i64, Rgb32, int) {}

void CDC::VectorLines(const CPoint*, const DWORD*, int, CPoint, Rgb32, int) {}

void CDC::FillRect(const CRect& rect, CBrush* brush) {
    PixelBuffer* image = Surface();
    // A vector context has no surface, so a null image stops only the other kinds.
    if ((image == nullptr && m_kind != Kind::Vector) || brush == nullptr ||
        brush->m_handle == nullptr || brush->m_handle->kind != CGdiObject::Kind::Brush ||
        brush->m_handle->hollow) {
        return;
    }
    // 64 bits keep the sums from overflowing: an origin of 2000000000 and a left edge of
    // 2000000000 make 4000000000, more than an int holds.
    const i64 ox = m_viewportOrg.x;
    const i64 oy = m_viewportOrg.y;
    if (m_kind == Kind::Vector) {
        VectorFill(ox + rect.left, oy + rect.top, ox + rect.right, oy + rect.bottom,
                   BrushColor(*brush->m_handle));
        return;
    }
    RasterSurface(*image).FillRect(ox + rect.left, oy + rect.top, ox + rect.right, oy + rect.bottom,
                                   BrushColor(*brush->m_handle));
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    return Rectangle(CRect(left, top, right, bottom));
}

BOOL CDC::Rectangle(const CRect& rect) {
    if (m_kind == Kind::None) {
        return FALSE;
    }
    PixelBuffer* image = Surface();
    if (image == nullptr && m_kind != Kind::Vector) {
        return TRUE;
    }
    const i64 ox = m_viewportOrg.x;
    const i64 oy = m_viewportOrg.y;
    const i64 left = ox + std::min(rect.left, rect.right);
    const i64 right = ox + std::max(rect.left, rect.right);
    const i64 top = oy + std::min(rect.top, rect.bottom);
    const i64 bottom = oy + std::max(rect.top, rect.bottom);
    // Without this an empty rectangle would still get an outline: with left and right both 5, the
    // right column would be 4, to the left of the left one.
    if (left == right || top == bottom) {
        return TRUE;
    }
    if (m_kind == Kind::Vector) {
        if (!m_brush->hollow) {
            VectorFill(left, top, right, bottom, BrushColor(*m_brush));
        }
        VectorOutline(left, top, right, bottom, m_pen->color, m_pen->width);
        return TRUE;
    }
    // The fill comes first, as the outline shares the rectangle's edge pixels and must lie on top.
    if (!m_brush->hollow) {
        RasterSurface(*image).FillRect(left, top, right, bottom, BrushColor(*m_brush));
    }
    Outline(left, top, right, bottom);
    return TRUE;
}

// Needs a surface and left < right, top < bottom, all checked by Rectangle. The right and bottom
// edges are exclusive: (0, 0, 10, 5) with a thin pen paints rows 0 and 4 and columns 0 and 9.
void CDC::Outline(i64 left, i64 top, i64 right, i64 bottom) {
    RasterSurface surface(*Surface());
    const Rgb32 color = m_pen->color;
    if (m_pen->width <= 1) {
        surface.FillRect(left, top, right, top + 1, color);
        surface.FillRect(left, bottom - 1, right, bottom, color);
        surface.FillRect(left, top, left + 1, bottom, color);
        surface.FillRect(right - 1, top, right, bottom, color);
        return;
    }
    // WideLine is given end points on the outline itself, so the exclusive edges step back by one:
    // 10 and 5 become 9 and 4.
    const i64 r = right - 1;
    const i64 b = bottom - 1;
    const int width = m_pen->width;
    if (r == left && b == top) {
        // A one-pixel rectangle: a square the width of the pen.
        const i64 lo = width / 2;
        // A width of 3 covers left - 1 .. left + 1; a width of 4 covers left - 2 .. left + 1.
        surface.FillRect(left - lo, top - lo, left - lo + width, top - lo + width, color);
        return;
    }
    surface.WideLine(left, top, r, top, width, color);
    surface.WideLine(r, top, r, b, width, color);
    surface.WideLine(r, b, left, b, width, color);
    surface.WideLine(left, b, left, top, width, color);
}

CPoint CDC::MoveTo(int x, int y) {
    return std::exchange(m_position, CPoint(x, y));
}

BOOL CDC::LineTo(int x, int y) {
    if (m_kind == Kind::None) {
        return FALSE;
    }
    // The exchange yields the old position while storing the new one, so the position moves even
    // when there is no surface to paint on.
    const CPoint line[2] = {std::exchange(m_position, CPoint(x, y)), CPoint(x, y)};
    const DWORD two = 2;
    return PolyPolyline(line, &two, 1);
}

BOOL CDC::PolyPolyline(const CPoint* points, const DWORD* counts, int count) {
    if (m_kind == Kind::None || count < 0) {
        return FALSE;
    }
    if (m_kind == Kind::Vector) {
        // The points go over unmoved, with the origin beside them; the receiver adds it.
        VectorLines(points, counts, count, m_viewportOrg, m_pen->color, m_pen->width);
        return TRUE;
    }
    PixelBuffer* image = Surface();
    if (image == nullptr) {
        return TRUE;
    }
    RasterLines lines(RasterSurface(*image), m_pen->width, m_pen->color, m_smoothLines);
    for (int k = 0; k < count; ++k) {
        lines.Polyline(points, counts[k], m_viewportOrg.x, m_viewportOrg.y);
        // The polylines lie end to end in points: counts of 3 and 2 use points 0 to 2, then 3 and
        // 4, so the array must hold the sum of the counts.
        points += counts[k];
    }
    return TRUE;
}

// Surface may call a derived context's PaintSurface, which can make the pixels at that moment;
// hence the call before other threads start.
std::optional<RasterSurface> CDC::GetRasterSurface() {
    PixelBuffer* image = m_kind == Kind::Vector ? nullptr : Surface();
    if (image == nullptr) {
        return std::nullopt;
    }
    return RasterSurface(*image);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop) {
    if (m_kind == Kind::None || source == nullptr || source->m_kind == Kind::None ||
        rop != SRCCOPY || width < 0 || height < 0) {
        return FALSE;
    }
    const PixelBuffer* from = source->Surface();
    // A source without pixels copies nothing, yet the call succeeds.
    if (from == nullptr) {
        return TRUE;
    }
    const i64 sox = source->m_viewportOrg.x;
    const i64 soy = source->m_viewportOrg.y;
    // Widened before the addition, for the same reason as in FillRect. Each side uses its own
    // context's origin: with a target origin of 10, x = 5 lands at 15.
    const i64 dx = i64{m_viewportOrg.x} + x;
    const i64 dy = i64{m_viewportOrg.y} + y;
    // Asked before Surface, which could make the very pixels that a kept copy does without.
    if (m_kind == Kind::Paint && KeepBlit(dx, dy, width, height, *from, sox + xSrc, soy + ySrc)) {
        return TRUE;
    }
    PixelBuffer* target = Surface();
    if (target == nullptr) {
        return TRUE;
    }
    RasterSurface(*target).Blit(dx, dy, width, height, *from, sox + xSrc, soy + ySrc);
    return TRUE;
}

// The current position stays logical, so it moves with the origin: after MoveTo(5, 5) and an
// origin of (100, 0), LineTo starts at device (105, 5).
CPoint CDC::SetViewportOrg(int x, int y) {
    return std::exchange(m_viewportOrg, CPoint(x, y));
}
