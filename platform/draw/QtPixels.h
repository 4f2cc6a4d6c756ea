#pragma once

#include "platform/draw/PixelBuffer.h"

#include <QImage>

// Pictures between the drawing core and Qt: the window shows a picture
// through a QImage over its own memory, and Qt's images (a window's paint,
// the clipboard, pictures read from files) become pictures.
class QtPixels {
public:
    // A QImage over the picture's memory, no pixel copied (Format_RGB32, or
    // Format_ARGB32 for a picture with alpha; its resolution the picture's).
    // It keeps the memory alive as long as it or a copy lives, and shows
    // what is drawn into the picture later: copy() it to keep the picture of
    // now. A null image for a null picture.
    static QImage Image(const PixelBuffer& picture);

    // A picture over the memory of image, which is made Format_RGB32 first
    // when it has another format; image must outlive it and every copy.
    static PixelBuffer Over(QImage& image);

    // A picture of its own with the pixels of image, as 0xffRRGGBB words, or
    // 0xAARRGGBB for an image with an alpha channel; its resolution image's.
    static PixelBuffer CopyOf(const QImage& image);
};
