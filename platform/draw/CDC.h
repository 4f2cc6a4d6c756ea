#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"
#include "platform/draw/CGdiObject.h"
#include "platform/draw/RasterSurface.h"

#include "platform/draw/Rgb32.h"

#include <cstdint>
#include <memory>
#include <optional>

class CBitmap;
class CBrush;
class CPen;
class PixelBuffer;

// A drawing context. Three kinds exist here, and a derived class may add a
// fourth that draws vectors rather than pixels (CSvgDC):
// - a memory context (CreateCompatibleDC) draws into the bitmap selected into it;
//   it starts with an empty bitmap, so it draws nowhere until one is selected;
// - a window context (CWnd::GetDC) has no pixels of its own here: it serves as
//   the context that memory contexts and bitmaps are made compatible with;
// - a paint context (CPaintDC) draws into the picture of one paint.
// Every context starts with the black one-pixel pen and the white brush.
//
// Logical coordinates are device pixels moved by the viewport origin
// (SetViewportOrg), one unit per pixel. Every drawing call clips to the
// surface: coordinates anywhere in the 32-bit range are safe and cost only
// the pixels that land inside.
class CDC {
public:
    CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    // Makes this a new memory context, compatible with dc (which may be null or
    // of any kind: all surfaces share one pixel format). A context that was in
    // use is deleted first. TRUE.
    BOOL CreateCompatibleDC(CDC* dc);
    // Ends the context: it lets go of every object selected into it and draws
    // nothing until it is made again. FALSE when there was no context.
    BOOL DeleteDC();

    // Each selects the object and returns the one selected before: null when
    // the context or the object is empty, or when the wrapper of the previous
    // object no longer exists. A bitmap can only go into a memory context.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object);
    // WHITE_BRUSH, NULL_BRUSH (the hollow brush) or BLACK_PEN; returns the
    // object selected before, null for an unknown index.
    CGdiObject* SelectStockObject(int index);

    // Fills columns left .. right - 1 and rows top .. bottom - 1 with brush; a
    // hollow brush and a null brush fill nothing. Does not use the pen.
    void FillRect(const CRect& rect, CBrush* brush);
    // Fills the rectangle with the brush (unless hollow), then outlines it
    // with the pen along the columns left and right - 1 and the rows top and
    // bottom - 1 (a wider pen is centred on that outline). Reversed edges are
    // swapped first. The current position does not move.
    BOOL Rectangle(const CRect& rect);
    BOOL Rectangle(int left, int top, int right, int bottom);

    // Sets the current position and returns the previous one; draws nothing.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(CPoint point) { return MoveTo(point.x, point.y); }
    // Draws from the current position to (x, y) with the pen and makes (x, y)
    // the current position. One-pixel pens (width 0 or 1) leave the end pixel
    // unpainted; see CPen for wider ones.
    BOOL LineTo(int x, int y);
    BOOL LineTo(CPoint point) { return LineTo(point.x, point.y); }
    CPoint GetCurrentPosition() const { return m_position; }
    // Draws count polylines with the pen: polyline k takes the next counts[k]
    // points of points and draws as MoveTo to its first point and LineTo to
    // each following one would, but neither uses nor moves the current
    // position. A polyline of fewer than two points draws nothing. With
    // smooth lines each polyline is drawn whole (SmoothLines): its joints are
    // blended once, where lines drawn one by one would blend the round ends
    // of wide pens twice.
    BOOL PolyPolyline(const CPoint* points, const DWORD* counts, int count);

    // Smooth lines: LineTo and PolyPolyline draw the same lines antialiased
    // (SmoothLines); fills and Rectangle's outline stay crisp. Off for a new
    // context. A vector context draws its lines as vectors either way: what
    // shows the picture smooths them or not.
    void SetSmoothLines(bool smooth) { m_smoothLines = smooth; }
    bool IsSmoothLines() const { return m_smoothLines; }

    // Copies width × height pixels from source at (xSrc, ySrc) to (x, y), each
    // in its own context's logical coordinates. Only SRCCOPY is supported;
    // FALSE for any other operation, a negative size, or when either context is
    // not in use. Pixels outside either surface are left out.
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);

    // The pixels of a raster context, for drawing lines into bands of them on
    // several threads at once (RasterLines over a band of rows, with the
    // context's origin, pen and smoothness): the same pixels PolyPolyline
    // paints. Empty for a vector context and for one without pixels. Taken on
    // the thread that draws into the context, before the others start.
    std::optional<RasterSurface> GetRasterSurface();

    // The device position of logical (0, 0); returns the previous origin.
    CPoint SetViewportOrg(int x, int y);
    CPoint GetViewportOrg() const { return m_viewportOrg; }

    // The context is in use (made and not deleted).
    bool IsValid() const { return m_kind != Kind::None; }

protected:
    enum class Kind { None, Memory, Window, Paint, Vector };

    // What a vector context receives, in device coordinates (the viewport
    // origin applied) and in the place of the pixels the raster contexts
    // paint: a filled rectangle (columns left .. right - 1, rows top ..
    // bottom - 1), a rectangle's outline with the pen, and polylines with the
    // pen (as PolyPolyline takes them, every point already moved by origin).
    // A pen's width is 0 or 1 for one pixel, else its width in pixels.
    virtual void VectorFill(std::int64_t left, std::int64_t top, std::int64_t right,
                            std::int64_t bottom, Rgb32 color);
    virtual void VectorOutline(std::int64_t left, std::int64_t top, std::int64_t right,
                               std::int64_t bottom, Rgb32 color, int width);
    virtual void VectorLines(const CPoint* points, const DWORD* counts, int count, CPoint origin,
                             Rgb32 color, int width);

    // The selected pen is dashed (PS_DASH): for a vector context's lines.
    bool IsPenDashed() const;

    // Starts a context of kind with the default objects; target is the surface
    // of a paint context (null for the others).
    void Begin(Kind kind, PixelBuffer* target);
    // A paint context's pixels, asked for by every drawing call into it: the
    // target given to Begin, or pixels a derived context makes only then.
    virtual PixelBuffer* PaintSurface() const;
    // A BitBlt into a paint context, in device coordinates: true when the
    // derived context keeps the copy to show as it is, without pixels of its
    // own; false (the default) copies into PaintSurface().
    virtual bool KeepBlit(std::int64_t x, std::int64_t y, int width, int height,
                          const PixelBuffer& from, std::int64_t xSrc, std::int64_t ySrc);

private:
    friend class CWnd;

    using HandlePtr = std::shared_ptr<CGdiObject::Handle>;

    // The pixels drawn into, or null when there are none.
    PixelBuffer* Surface() const;
    CGdiObject* Select(HandlePtr& slot, CGdiObject* object, CGdiObject::Kind kind);
    void Outline(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    Kind m_kind = Kind::None;
    PixelBuffer* m_target = nullptr;
    HandlePtr m_pen;
    HandlePtr m_brush;
    HandlePtr m_bitmap;
    CPoint m_position;
    CPoint m_viewportOrg;
    bool m_smoothLines = false;
};
