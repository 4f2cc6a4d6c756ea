/*
 * Scales a picture by way of Qt's image type; 400 x 200 in a box of 128 gives 128 x 64.
 */
#include "app/desktop/PictureThumbnail.h"

#include "platform/draw/QtPixels.h"

#include <QImage>

PixelBuffer PictureThumbnail::Fit(const PixelBuffer& picture, int box) {
    PixelBuffer thumbnail = QtPixels::CopyOf(
        QtPixels::Image(picture).scaled(box, box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // 96 dots per inch / 0.0254 m is 3779.5, rounded up.
    thumbnail.SetDotsPerMetre(3780, 3780);
    return thumbnail;
}
