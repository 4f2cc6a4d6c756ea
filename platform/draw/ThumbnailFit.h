#pragma once

#include "platform/core/CSize.h"
#include "platform/draw/PixelBuffer.h"

// A picture fitted into a square box, its aspect kept, as a file manager's
// thumbnail: the pixels Qt gives for QImage::scaled with Qt::KeepAspectRatio
// and Qt::SmoothTransformation, through SmoothScale where Qt smooth-scales
// and through PaintedScale where it paints.
class ThumbnailFit {
public:
    // size fitted into box x box: the side that fills the box first at the
    // box's length, the other at its share, truncated, at least 1.
    static CSize Fitted(CSize size, int box);

    // Whether Fit gives Qt's pixels for a picture of size, with or without
    // alpha. Qt paints a picture with alpha scaled by no more than half, or
    // grown, of less than 2^20 pixels instead of smooth-scaling it: Fit does
    // too where PaintedScale::Paints, and such a thumbnail elsewhere is the
    // window program's.
    static bool Fits(CSize size, int box, bool alpha);
    // Whether Fits holds for a picture of any size, with or without alpha.
    static bool FitsEverySize(bool alpha);

    // picture fitted into box x box (Fitted) at 96 dots per inch; the same
    // pixels when the size is already that. Null when the memory cannot be
    // had, or when the picture does not Fit.
    static PixelBuffer Fit(const PixelBuffer& picture, int box);
};
