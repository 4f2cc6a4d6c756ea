#include "platform/draw/PenShape.h"

#include "platform/draw/Capsule.h"
#include "platform/draw/PixelBuffer.h"

#include <algorithm>
#include <cstddef>

static_assert(PenShape::kReach == SmoothPenTable::kReach);

PenShape::PenShape(int width, bool smooth) {
    if (width < 2 || width > kMaxWidth) {
        return;
    }
    m_width = width;
    m_smooth = smooth;
    // As WideLine and SmoothWideLine place them: the centre line on the
    // pixels' centres for odd widths, on the corner above and left for even.
    const double offset = width % 2 == 0 ? -0.5 : 0.0;
    const double r = smooth ? width * 0.5 + 0.5 : width * 0.5;
    // The first end far enough from the scratch surface's edges that nothing
    // is clipped; only the rows' spans are taken, no pixel is drawn.
    const int margin = width / 2 + 3;
    const int side = 2 * (kReach + margin) + 1;
    const int origin = kReach + margin;
    PixelBuffer scratch(side, side);
    RasterSurface surface(scratch);
    m_start.reserve(kSide * kSide + 1);
    for (int dy = -kReach; dy <= kReach; ++dy) {
        for (int dx = -kReach; dx <= kReach; ++dx) {
            m_start.push_back(static_cast<int>(m_spans.size()));
            if (dx == 0 && dy == 0) {
                continue; // a line of length 0 paints nothing
            }
            const double ax = origin + offset;
            const double ay = origin + offset;
            Capsule(ax, ay, ax + dx, ay + dy, r)
                .Rows(surface, [&](std::int64_t y, std::int64_t first, std::int64_t last) {
                    m_spans.push_back({static_cast<int>(y - origin),
                                       static_cast<int>(first - origin),
                                       static_cast<int>(last - origin)});
                });
        }
    }
    m_start.push_back(static_cast<int>(m_spans.size()));
    for (std::size_t k = 0; k + 1 < m_start.size(); ++k) {
        Box box;
        for (int n = m_start[k]; n < m_start[k + 1]; ++n) {
            const Span& at = m_spans[static_cast<std::size_t>(n)];
            const bool first = n == m_start[k];
            box.top = first ? at.row : std::min(box.top, at.row);
            box.bottom = first ? at.row : std::max(box.bottom, at.row);
            box.left = first ? at.first : std::min(box.left, at.first);
            box.right = first ? at.last : std::max(box.right, at.last);
        }
        m_boxes.push_back(box);
    }
    if (smooth) {
        std::vector<SmoothPenTable::Run> runs;
        runs.reserve(m_spans.size());
        for (const Span& span : m_spans) {
            runs.push_back({span.row, span.first, span.last});
        }
        m_table = SmoothPenTable(width, runs, m_start);
    }
}

bool PenShape::Draw(const RasterSurface& surface, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                    std::int64_t y1, Rgb32 color) const {
    return Visit(surface, x0, y0, x1, y1,
                 [&](std::int64_t y, std::int64_t first, std::int64_t last) {
                     // Visit's spans lie in the surface's rows and columns.
                     Rgb32* const row = surface.Row(y);
                     std::fill(row + first, row + last + 1, color);
                 });
}
