#include "platform/draw/SmoothPenTable.h"

#include "platform/draw/PixelMix.h"
#include "platform/draw/SegmentReach.h"

#include <algorithm>
#include <cmath>

namespace {

// Near the origin, where the distances' rounding is far below the table's
// margins; the ends as SmoothWideLine places them (RasterSurface::PenOffset).
constexpr double kOrigin = 64.0;

bool Short(std::int64_t dx, std::int64_t dy) {
    return dx >= -SmoothPenTable::kReach && dx <= SmoothPenTable::kReach &&
           dy >= -SmoothPenTable::kReach && dy <= SmoothPenTable::kReach;
}

} // namespace

SmoothPenTable::SmoothPenTable(int width, const std::vector<Run>& runs,
                               const std::vector<int>& start) {
    if (width < 2 || width > kMaxWidth || start.size() != kSide * kSide + 1) {
        return;
    }
    m_width = width;
    m_gridReach = kReach + width / 2 + 2;
    m_gridSide = 2 * m_gridReach + 1;
    const double offset = RasterSurface::PenOffset(width);
    const double a = kOrigin + offset;
    const double reach = width * 0.5 + 0.5;
    m_grid.assign(static_cast<std::size_t>(kSide * kSide * m_gridSide * m_gridSide), 0.0);
    m_ends.assign(m_grid.size(), 0);
    m_start.reserve(start.size());
    for (int dy = -kReach; dy <= kReach; ++dy) {
        for (int dx = -kReach; dx <= kReach; ++dx) {
            const std::size_t k = Index(dx, dy);
            m_start.push_back(static_cast<int>(m_pixels.size()));
            m_boxes.emplace_back();
            if (dx == 0 && dy == 0) {
                continue;
            }
            const SegmentReach line(a, a, a + dx, a + dy);
            const auto d2 = [&](std::int64_t ox, std::int64_t oy) {
                return line.Distance2(kOrigin + static_cast<double>(ox),
                                      kOrigin + static_cast<double>(oy));
            };
            // The parameter of whole or half pixels from whole or half-pixel
            // ends is rounded once, from exact products: the same wherever
            // the line lies.
            const auto ends = [&](std::int64_t ox, std::int64_t oy) {
                const double t = line.Along(kOrigin + static_cast<double>(ox),
                                            kOrigin + static_cast<double>(oy));
                return static_cast<std::uint8_t>((t == 0.0 ? kAtStart : 0) |
                                                 (t == 1.0 ? kAtEnd : 0));
            };
            const std::size_t cells = static_cast<std::size_t>(m_gridSide * m_gridSide);
            for (std::int64_t oy = -m_gridReach; oy <= m_gridReach; ++oy) {
                for (std::int64_t ox = -m_gridReach; ox <= m_gridReach; ++ox) {
                    const std::size_t at = k * cells + Cell(ox, oy);
                    m_grid[at] = d2(ox, oy);
                    m_ends[at] = ends(ox, oy);
                }
            }
            Box& box = m_boxes.back();
            for (int s = start[k]; s < start[k + 1]; ++s) {
                const Run& run = runs[static_cast<std::size_t>(s)];
                for (int col = run.first; col <= run.last; ++col) {
                    // As SmoothWeigher weighs it.
                    const double d = d2(col, run.row);
                    const double cover = std::min(reach - std::sqrt(d), 1.0);
                    const int weight = static_cast<int>(cover * 256.0 + 0.5);
                    if (weight <= 0) {
                        continue;
                    }
                    const bool first = m_pixels.size() == static_cast<std::size_t>(m_start.back());
                    box.top = first ? run.row : std::min(box.top, run.row);
                    box.bottom = first ? run.row : std::max(box.bottom, run.row);
                    box.left = first ? col : std::min(box.left, col);
                    box.right = first ? col : std::max(box.right, col);
                    m_pixels.push_back({d, run.row, col, weight, ends(col, run.row)});
                }
            }
        }
    }
    m_start.push_back(static_cast<int>(m_pixels.size()));
    for (std::size_t k = 0; k + 1 < m_start.size(); ++k) {
        if (m_start[k + 1] - m_start[k] > kMaxTies) {
            m_width = 0; // too many for a caller's ties
        }
    }
}

bool SmoothPenTable::Holds(const RasterSurface& surface, const RasterSurface::Segment& line,
                           const RasterSurface::Segment* before,
                           const RasterSurface::Segment* after) const {
    const std::int64_t w = surface.Width();
    const std::int64_t h = surface.Height();
    if (m_width == 0 || w > kCoordinates || h > kCoordinates ||
        !Short(line.x1 - line.x0, line.y1 - line.y0)) {
        return false;
    }
    if (line.x0 < 0 || line.x0 >= w || line.x1 < 0 || line.x1 >= w || line.y0 < 0 || line.y0 >= h ||
        line.y1 < 0 || line.y1 >= h) {
        return false;
    }
    if (before != nullptr && (before->x1 != line.x0 || before->y1 != line.y0 ||
                              !Short(before->x1 - before->x0, before->y1 - before->y0))) {
        return false;
    }
    return after == nullptr || (after->x0 == line.x1 && after->y0 == line.y1 &&
                                Short(after->x1 - after->x0, after->y1 - after->y0));
}

int SmoothPenTable::Weigh(const RasterSurface& surface, const RasterSurface::Segment& line,
                          const RasterSurface::Segment* before, const RasterSurface::Segment* after,
                          Rgb32 color, Tie* ties) const {
    if (!Holds(surface, line, before, after)) {
        return -1;
    }
    const auto k = Index(line.x1 - line.x0, line.y1 - line.y0);
    const Box& box = m_boxes[k];
    const std::int64_t top = surface.Top();
    const std::int64_t bottom = surface.Bottom();
    const std::int64_t w = surface.Width();
    const bool whole = line.y0 + box.top >= top && line.y0 + box.bottom < bottom &&
                       line.x0 + box.left >= 0 && line.x0 + box.right < w;
    const std::size_t kb = before ? Index(before->x1 - before->x0, before->y1 - before->y0) : 0;
    const std::size_t ka = after ? Index(after->x1 - after->x0, after->y1 - after->y0) : 0;
    const double* const prev = before ? Grid(kb) : nullptr;
    const double* const next = after ? Grid(ka) : nullptr;
    const std::uint8_t* const prevEnds = Ends(kb);
    const std::uint8_t* const nextEnds = Ends(ka);
    int tied = 0;
    for (int n = m_start[k]; n < m_start[k + 1]; ++n) {
        const Pixel& p = m_pixels[static_cast<std::size_t>(n)];
        const std::int64_t y = line.y0 + p.row;
        const std::int64_t x = line.x0 + p.col;
        if (!whole && (y < top || y >= bottom || x < 0 || x >= w)) {
            continue;
        }
        // A pixel nearer to a neighbour is the neighbour's; at equal
        // distances the later segment's.
        bool evenBefore = false;
        bool evenAfter = false;
        if (prev != nullptr) {
            const std::size_t at = Cell(x - before->x0, y - before->y0);
            const double d = at == kFar ? kInfinity : prev[at];
            if (d < p.d2 - kTie) {
                continue;
            }
            // Nearest to both at their common end the distances are equal
            // to the last bit, and the pixel is the line's.
            evenBefore = d <= p.d2 + kTie && !((p.ends & kAtStart) && (prevEnds[at] & kAtEnd));
        }
        if (next != nullptr) {
            const std::size_t at = Cell(x - line.x1, y - line.y1);
            const double d = at == kFar ? kInfinity : next[at];
            if (d < p.d2 - kTie) {
                continue;
            }
            if (d <= p.d2 + kTie) {
                if ((p.ends & kAtEnd) && (nextEnds[at] & kAtStart)) {
                    continue; // the same there: the next segment's
                }
                evenAfter = true;
            }
        }
        if (evenBefore || evenAfter) {
            ties[tied++] = {y, x, p.weight, evenBefore, evenAfter};
            continue;
        }
        Rgb32* const row = surface.Row(y);
        row[x] = Mix(row[x], color, p.weight);
    }
    return tied;
}
