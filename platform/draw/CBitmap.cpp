#include "platform/draw/CBitmap.h"

#include <cmath>

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    (void)dc;
    Attach(nullptr);
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<long long>(width) * height > kMaxPixels) {
        return FALSE;
    }
    auto handle = std::make_shared<Handle>();
    handle->kind = Kind::Bitmap;
    handle->image = QImage(width, height, QImage::Format_RGB32);
    if (handle->image.isNull()) {
        return FALSE;
    }
    Attach(std::move(handle));
    SetPixelRatio(1);
    return TRUE;
}

void CBitmap::SetPixelRatio(double ratio) {
    if (!IsValid() || !(ratio > 0)) {
        return;
    }
    // 96 dots per inch. Qt's default comes from the primary screen, and is
    // 100 without one.
    constexpr double kDotsPerMetre = 3780;
    const int dots = static_cast<int>(std::lround(kDotsPerMetre * ratio));
    QImage& image = GetHandle()->image;
    image.setDotsPerMeterX(dots);
    image.setDotsPerMeterY(dots);
}

void CBitmap::Swap(CBitmap& other) {
    std::shared_ptr<Handle> mine = TakeHandle();
    std::shared_ptr<Handle> theirs = other.TakeHandle();
    Attach(std::move(theirs));
    other.Attach(std::move(mine));
}

CSize CBitmap::GetSize() const {
    const QImage& image = GetImage();
    return {image.width(), image.height()};
}

const QImage& CBitmap::GetImage() const {
    static const QImage none;
    return IsValid() ? GetHandle()->image : none;
}

void CBitmap::CreateEmpty() {
    auto handle = std::make_shared<Handle>();
    handle->kind = Kind::Bitmap;
    Attach(std::move(handle));
}
