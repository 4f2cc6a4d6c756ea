/*
 * Passes pictures to and from QImage, either sharing the pixel memory or copying it. When memory
 * is shared, Image ties its lifetime to the QImage, while Over leaves it with the caller's image.
 */
#include "platform/draw/QtPixels.h"

#include <cstring>
#include <memory>

namespace {

// Qt calls this when the last copy of the image goes; deleting the heap-held shared_ptr gives up
// that image's hold on the pixels.
void LetGo(void* keeper) {
    delete static_cast<std::shared_ptr<const void>*>(keeper);
}

} // namespace

QImage QtPixels::Image(const PixelBuffer& picture) {
    if (picture.IsNull()) {
        return {};
    }
    // Over writable memory: a read-only QImage would copy its pixels on the
    // first change of its resolution.
    QImage image(picture.Bits(), picture.Width(), picture.Height(), picture.Stride(),
                 picture.HasAlpha() ? QImage::Format_ARGB32 : QImage::Format_RGB32, LetGo,
                 new std::shared_ptr<const void>(picture.Keeper()));
    image.setDotsPerMeterX(picture.DotsPerMetreX());
    image.setDotsPerMeterY(picture.DotsPerMetreY());
    return image;
}

PixelBuffer QtPixels::Over(QImage& image) {
    if (image.format() != QImage::Format_RGB32) {
        image = image.convertToFormat(QImage::Format_RGB32);
    }
    // bits() first detaches an image that shares its data, so drawing does not reach other copies
    // of it.
    PixelBuffer picture = PixelBuffer::Over(reinterpret_cast<Rgb32*>(image.bits()), image.width(),
                                            image.height(), image.bytesPerLine());
    picture.SetDotsPerMetre(image.dotsPerMeterX(), image.dotsPerMeterY());
    return picture;
}

PixelBuffer QtPixels::CopyOf(const QImage& image) {
    const bool alpha = image.hasAlphaChannel();
    const QImage::Format wanted = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    // With the right format already, this only shares the image's data.
    const QImage words = image.format() == wanted ? image : image.convertToFormat(wanted);
    PixelBuffer picture(words.width(), words.height());
    if (picture.IsNull()) {
        return picture;
    }
    for (int y = 0; y < words.height(); ++y) {
        // Copied row by row, since the two strides may differ.
        std::memcpy(picture.Row(y), words.constScanLine(y),
                    static_cast<std::size_t>(words.width()) * sizeof(Rgb32));
    }
    picture.SetDotsPerMetre(words.dotsPerMeterX(), words.dotsPerMeterY());
    picture.SetAlpha(alpha);
    return picture;
}
