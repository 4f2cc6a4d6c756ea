#include "platform/draw/CBitmap.h"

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
    // Qt's default comes from the primary screen, and is 100 without one.
    constexpr int kDotsPerMetre = 3780;
    handle->image.setDotsPerMeterX(kDotsPerMetre);
    handle->image.setDotsPerMeterY(kDotsPerMetre);
    Attach(std::move(handle));
    return TRUE;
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
