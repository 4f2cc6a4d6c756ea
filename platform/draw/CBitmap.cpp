/*
 * Makes bitmaps and exchanges their pictures by replacing the shared handle, never the pixels
 * inside it, so a context that holds the old handle keeps its picture.
 */
#include "platform/draw/CBitmap.h"

#include <cmath>

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    (void)dc;
    // Let go of first, so that each failure below leaves the bitmap empty.
    Attach(nullptr);
    if (!IsWithinBounds(width, height)) {
        return FALSE;
    }
    auto handle = std::make_shared<Handle>();
    handle->kind = Kind::Bitmap;
    handle->image = PixelBuffer(width, height);
    if (handle->image.IsNull()) {
        return FALSE;
    }
    Attach(std::move(handle));
    SetPixelRatio(1);
    return TRUE;
}

void CBitmap::SetPixelRatio(double ratio) {
    // Written as a negation so that a NaN is turned away too.
    if (!IsValid() || !(ratio > 0)) {
        return;
    }
    // 96 dots per inch, whatever the screen.
    constexpr double kDotsPerMetre = 3780;
    // A ratio of 1.5 gives 5670 dots per metre.
    const int dots = static_cast<int>(std::lround(kDotsPerMetre * ratio));
    PixelBuffer& image = GetHandle()->image;
    image.SetDotsPerMetre(dots, dots);
}

void CBitmap::Swap(CBitmap& other) {
    std::shared_ptr<Handle> mine = TakeHandle();
    std::shared_ptr<Handle> theirs = other.TakeHandle();
    Attach(std::move(theirs));
    other.Attach(std::move(mine));
}

CSize CBitmap::GetSize() const {
    const PixelBuffer& image = GetImage();
    return {image.Width(), image.Height()};
}

const PixelBuffer& CBitmap::GetImage() const {
    static const PixelBuffer none;
    return IsValid() ? GetHandle()->image : none;
}

// A handle without pixels: unlike a bitmap with no handle, it can be selected.
void CBitmap::CreateEmpty() {
    auto handle = std::make_shared<Handle>();
    handle->kind = Kind::Bitmap;
    Attach(std::move(handle));
}
