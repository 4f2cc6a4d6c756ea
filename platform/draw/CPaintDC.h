#pragma once

#include "platform/core/CSize.h"
#include "platform/draw/CDC.h"
#include "platform/draw/PixelBuffer.h"

#include <vector>

// The context of one paint: it draws into target, the picture that the paint
// puts on the window (or, without a window, the picture itself). Bitmaps
// cannot be selected into it; BitBlt copies into it.
//
// A paint for a window may leave its pixels unmade: as long as nothing but
// BitBlt draws into it, the copies are only kept (GetCopies), and the window
// shows them straight from their bitmaps over the background, which saves
// making, filling and copying a picture of the window's size in between.
// Any other drawing makes the pixels first, copies included.
class CPaintDC : public CDC {
public:
    // target must outlive the context.
    explicit CPaintDC(PixelBuffer& target);
    // A paint of size pixels on background, made into target
    // only when something other than BitBlt draws. target must outlive the
    // context.
    CPaintDC(PixelBuffer& target, CSize size, Rgb32 background);

    // A copy kept: the pixels at at in from go to the rectangle to of the
    // paint. from shares the bitmap's pixels: show it before the bitmap is
    // drawn into again.
    struct Copy {
        CRect to;
        PixelBuffer from;
        CPoint at;
    };
    // What the paint comes to while target is unmade (null): background, and
    // these copies over it in order, each inside the paint and its source.
    const std::vector<Copy>& GetCopies() const { return m_copies; }
    Rgb32 GetBackground() const { return m_background; }

protected:
    PixelBuffer* PaintSurface() const override;
    bool KeepBlit(std::int64_t x, std::int64_t y, int width, int height, const PixelBuffer& from,
                  std::int64_t xSrc, std::int64_t ySrc) override;

private:
    PixelBuffer& m_target;
    CSize m_size;
    Rgb32 m_background = 0;
    // The pixels are still to be made.
    mutable bool m_unmade = false;
    mutable std::vector<Copy> m_copies;
};
