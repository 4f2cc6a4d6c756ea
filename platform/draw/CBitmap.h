#pragma once

#include "platform/core/CSize.h"
#include "platform/draw/CGdiObject.h"

class CDC;

// A picture of 32-bit pixels 0xffRRGGBB (PixelBuffer) that a memory context
// draws into once it is selected there.
class CBitmap : public CGdiObject {
public:
    // The largest picture that can be made: at most kMaxSide pixels on either
    // side and kMaxPixels pixels in all (256 MiB).
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 64LL * 1024 * 1024;
    // Whether a picture of width × height pixels is within those bounds.
    static bool IsWithinBounds(int width, int height) {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
               static_cast<long long>(width) * height <= kMaxPixels;
    }

    CBitmap() = default;

    // A picture of width × height pixels, its content undefined; every display
    // has the same pixel format here, so dc may be any context or null. Its
    // resolution is 96 dots per inch whatever the screen, with or without a
    // GUI application, so that a file written from it says the same. FALSE,
    // and the bitmap left empty, for a side of 0 or less, a picture beyond the
    // bounds above, or one the memory for which cannot be had.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);

    // The picture's size; (0, 0) for an empty bitmap.
    CSize GetSize() const;

    // The picture is drawn for a screen of this device pixel ratio (greater
    // than 0): its resolution becomes 96 x ratio dots per inch, so that a file
    // written from it has the size on paper of the picture of a plain screen.
    // Nothing for an empty bitmap.
    void SetPixelRatio(double ratio);

    // Exchanges the pictures of two bitmaps without copying a pixel. A context
    // that has either selected goes on drawing into the picture it had: select
    // the bitmaps again for the contexts to follow them.
    void Swap(CBitmap& other);

    // The pixels; a null image for an empty bitmap. The image is shared with
    // the contexts that draw into it: copy it to keep a picture that stays.
    const PixelBuffer& GetImage() const;

private:
    friend class CGdiObject;
    void CreateEmpty();
};
