/*
 * Fits a picture into a square box by choosing the scaler whose pixels match Qt's for that size.
 * Fitted gives the target size, QtPaints tells which way Qt would go, and Fits refuses the sizes
 * that the painting scaler does not cover. Fit asks Fits before it makes any pixels.
 */
#include "platform/draw/ThumbnailFit.h"

#include "platform/draw/PaintedScale.h"
#include "platform/draw/SmoothScale.h"

#include <algorithm>
#include <cstdint>

namespace {

// 96 dots per inch, as 96 / 0.0254 rounds to 3780.
constexpr int kPlainDotsPerMetre = 3780;

// Qt scales a picture with alpha by painting it unless a side shrinks by more
// than half or the picture is large enough to scale on several threads.
bool QtPaints(CSize size, CSize fitted) {
    const bool byMoreThanHalf =
        std::int64_t{fitted.cx} * 2 < size.cx || std::int64_t{fitted.cy} * 2 < size.cy;
    return !byMoreThanHalf && std::int64_t{size.cx} * size.cy < (std::int64_t{1} << 20);
}

} // namespace

CSize ThumbnailFit::Fitted(CSize size, int box) {
    if (size.cx <= 0 || size.cy <= 0) {
        return CSize(box, box);
    }
    // In 64 bits, since the product can pass 32. For box 50, 200 x 100 gives width 100, too wide,
    // and so 50 x 25; 100 x 200 gives 25 x 50.
    const std::int64_t width = std::int64_t{box} * size.cx / size.cy;
    if (width <= box) {
        return CSize(std::max<LONG>(static_cast<LONG>(width), 1), std::max(box, 1));
    }
    const std::int64_t height = std::int64_t{box} * size.cy / size.cx;
    return CSize(std::max(box, 1), std::max<LONG>(static_cast<LONG>(height), 1));
}

bool ThumbnailFit::Fits(CSize size, int box, bool alpha) {
    const CSize fitted = Fitted(size, box);
    if (!alpha || fitted == size) {
        return true;
    }
    return !QtPaints(size, fitted) || PaintedScale::Paints(size, fitted);
}

bool ThumbnailFit::FitsEverySize(bool alpha) {
    return !alpha || PaintedScale::PaintsEverySize();
}

PixelBuffer ThumbnailFit::Fit(const PixelBuffer& picture, int box) {
    const CSize size(picture.Width(), picture.Height());
    if (picture.IsNull() || box < 1 || !Fits(size, box, picture.HasAlpha())) {
        return {};
    }
    const CSize fitted = Fitted(size, box);
    PixelBuffer thumbnail;
    // The same size is tested first, as in Fits, so an unchanged picture with alpha never reaches
    // a scaler.
    if (fitted == size) {
        thumbnail = picture.Copy();
    } else if (picture.HasAlpha() && QtPaints(size, fitted)) {
        thumbnail = PaintedScale::Scaled(picture, fitted.cx, fitted.cy);
    } else {
        thumbnail = SmoothScale::Scaled(picture, fitted.cx, fitted.cy);
    }
    if (thumbnail.IsNull()) {
        return {};
    }
    thumbnail.SetDotsPerMetre(kPlainDotsPerMetre, kPlainDotsPerMetre);
    return thumbnail;
}
