#include "platform/draw/CPaintDC.h"

#include "platform/draw/RasterSurface.h"

#include <algorithm>

CPaintDC::CPaintDC(QImage& target) : m_target(target) {
    if (target.format() != QImage::Format_RGB32) {
        target = target.convertToFormat(QImage::Format_RGB32);
    }
    Begin(Kind::Paint, &target);
}

CPaintDC::CPaintDC(QImage& target, QSize size, QRgb background)
    : m_target(target), m_size(size), m_background(background), m_unmade(true) {
    Begin(Kind::Paint, &target);
}

QImage* CPaintDC::PaintSurface() const {
    if (m_unmade) {
        m_unmade = false;
        m_target = QImage(m_size, QImage::Format_RGB32);
        if (!m_target.isNull()) {
            m_target.fill(m_background);
            RasterSurface surface(m_target);
            for (const Copy& c : m_copies) {
                surface.Blit(c.to.left(), c.to.top(), c.to.width(), c.to.height(), c.from, c.at.x(),
                             c.at.y());
            }
        }
        m_copies.clear();
    }
    return CDC::PaintSurface();
}

bool CPaintDC::KeepBlit(std::int64_t x, std::int64_t y, int width, int height, const QImage& from,
                        std::int64_t xSrc, std::int64_t ySrc) {
    if (!m_unmade) {
        return false;
    }
    // Inside the paint and inside the source, whose pixel (xSrc, ySrc) lands at (x, y).
    const std::int64_t left = std::max({x, std::int64_t{0}, x - xSrc});
    const std::int64_t top = std::max({y, std::int64_t{0}, y - ySrc});
    const std::int64_t right =
        std::min({x + width, std::int64_t{m_size.width()}, x - xSrc + from.width()});
    const std::int64_t bottom =
        std::min({y + height, std::int64_t{m_size.height()}, y - ySrc + from.height()});
    if (left < right && top < bottom) {
        m_copies.push_back(
            {QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                   static_cast<int>(bottom - top)),
             from, QPoint(static_cast<int>(xSrc + left - x), static_cast<int>(ySrc + top - y))});
    }
    return true;
}
