/*
 * Puts off making a paint's pixels while only copies arrive. KeepBlit records each clipped copy
 * until PaintSurface is first called, which fills the target and replays them in order; from then
 * on KeepBlit returns false and keeps nothing.
 */
#include "platform/draw/CPaintDC.h"

#include "platform/draw/RasterSurface.h"

#include <algorithm>

// m_unmade stays false, so KeepBlit declines from the start.
CPaintDC::CPaintDC(PixelBuffer& target) : m_target(target) {
    Begin(Kind::Paint, &target);
}

CPaintDC::CPaintDC(PixelBuffer& target, CSize size, Rgb32 background)
    : m_target(target), m_size(size), m_background(background), m_unmade(true) {
    Begin(Kind::Paint, &target);
}

PixelBuffer* CPaintDC::PaintSurface() const {
    if (m_unmade) {
        m_unmade = false;
        m_target = PixelBuffer(m_size.cx, m_size.cy);
        if (!m_target.IsNull()) {
            m_target.Fill(m_background);
            RasterSurface surface(m_target);
            for (const Copy& c : m_copies) {
                surface.Blit(c.to.left, c.to.top, c.to.Width(), c.to.Height(), c.from, c.at.x,
                             c.at.y);
            }
        }
        m_copies.clear();
    }
    return CDC::PaintSurface();
}

bool CPaintDC::KeepBlit(std::int64_t x, std::int64_t y, int width, int height,
                        const PixelBuffer& from, std::int64_t xSrc, std::int64_t ySrc) {
    if (!m_unmade) {
        return false;
    }
    // Inside the paint and inside the source, whose pixel (xSrc, ySrc) lands at (x, y).
    const std::int64_t left = std::max({x, std::int64_t{0}, x - xSrc});
    const std::int64_t top = std::max({y, std::int64_t{0}, y - ySrc});
    const std::int64_t right =
        std::min({x + width, std::int64_t{m_size.cx}, x - xSrc + from.Width()});
    const std::int64_t bottom =
        std::min({y + height, std::int64_t{m_size.cy}, y - ySrc + from.Height()});
    if (left < right && top < bottom) {
        // With x = -10, width 50, xSrc 0, a source 30 wide and a paint 100 wide, left is 0 and
        // right is min(40, 100, 20) = 20, so at.x is 0 + 0 + 10 = 10.
        m_copies.push_back(
            {CRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                   static_cast<int>(bottom)),
             from, CPoint(static_cast<int>(xSrc + left - x), static_cast<int>(ySrc + top - y))});
    }
    // A copy clipped to nothing still counts as handled.
    return true;
}
