#include "platform/draw/PenShape.h"

#include <QImage>

namespace {

constexpr QRgb kClear = 0xFF000000;
constexpr QRgb kInk = 0xFFFFFFFF;

} // namespace

PenShape::PenShape(int width) {
    if (width < 2 || width > kMaxWidth) {
        return;
    }
    m_width = width;
    // The first end far enough from the scratch image's edges that no line
    // is cut: WideLine cuts at the image grown by width / 2 + 2.
    const int margin = width / 2 + 3;
    const int side = 2 * (kReach + margin) + 1;
    const int origin = kReach + margin;
    QImage scratch(side, side, QImage::Format_RGB32);
    RasterSurface surface(scratch);
    m_start.reserve(kSide * kSide + 1);
    for (int dy = -kReach; dy <= kReach; ++dy) {
        for (int dx = -kReach; dx <= kReach; ++dx) {
            m_start.push_back(static_cast<int>(m_spans.size()));
            // Only the box the line can reach is cleared and read.
            const int left = origin + std::min(dx, 0) - margin;
            const int right = origin + std::max(dx, 0) + margin;
            const int top = origin + std::min(dy, 0) - margin;
            const int bottom = origin + std::max(dy, 0) + margin;
            surface.FillRect(left, top, right + 1, bottom + 1, kClear);
            surface.WideLine(origin, origin, origin + dx, origin + dy, width, kInk);
            for (int y = top; y <= bottom; ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
                int first = right + 1;
                int last = left - 1;
                for (int x = left; x <= right; ++x) {
                    if (row[x] == kInk) {
                        first = std::min(first, x);
                        last = x;
                    }
                }
                // WideLine paints one span a row.
                if (first <= last) {
                    m_spans.push_back({y - origin, first - origin, last - origin});
                }
            }
        }
    }
    m_start.push_back(static_cast<int>(m_spans.size()));
}

bool PenShape::Draw(const RasterSurface& surface, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                    std::int64_t y1, QRgb color) const {
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    if (m_width == 0 || dx < -kReach || dx > kReach || dy < -kReach || dy > kReach) {
        return false;
    }
    const std::int64_t w = surface.Width();
    const std::int64_t h = surface.Height();
    if (x0 < 0 || x0 >= w || x1 < 0 || x1 >= w || y0 < 0 || y0 >= h || y1 < 0 || y1 >= h) {
        return false;
    }
    const auto k = static_cast<std::size_t>((dy + kReach) * kSide + dx + kReach);
    const std::int64_t top = surface.Top();
    const std::int64_t bottom = surface.Bottom();
    for (int s = m_start[k]; s < m_start[k + 1]; ++s) {
        const Span& span = m_spans[static_cast<std::size_t>(s)];
        const std::int64_t y = y0 + span.row;
        if (y >= top && y < bottom) {
            surface.FillSpan(y, x0 + span.first, x0 + span.last, color);
        }
    }
    return true;
}
