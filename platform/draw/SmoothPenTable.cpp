/*
 * Precomputes, for one pen width, which pixels a short line weighs and how far pixels lie from it,
 * then blends lines by lookup. The constructor fills the pixel lists and distance grids line by
 * line through AddLine, and MakeMasks then condenses the shortest pairs of lines into bit masks.
 * Weigh asks Holds whether the tables apply, then takes the mask path or judges pixel by pixel;
 * both give the same verdicts, since the masks come from Judge too. Pixels too close to call are
 * not blended but returned to the caller. After construction the tables are only read, and an
 * m_width of 0 turns them all off.
 */
#include "platform/draw/SmoothPenTable.h"

#include "platform/draw/PixelMix.h"
#include "platform/draw/SegmentReach.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// Near the origin, where the distances' rounding is far below the table's
// margins; the ends as SmoothWideLine places them (RasterSurface::PenOffset).
constexpr double kOrigin = 64.0;

// Limits each side, not the length, because Index is unique only in this square: (7, 0) would give
// 6 * 13 + 13 = 91, the index of (-6, 1).
bool Short(std::int64_t dx, std::int64_t dy) {
    return dx >= -SmoothPenTable::kReach && dx <= SmoothPenTable::kReach &&
           dy >= -SmoothPenTable::kReach && dy <= SmoothPenTable::kReach;
}

} // namespace

// Lines are added in the order of Index, dy outside and dx inside, so that the k-th entries of
// m_start and m_boxes belong to line k.
SmoothPenTable::SmoothPenTable(int width, const std::vector<Run>& runs,
                               const std::vector<int>& start) {
    // Returning here leaves m_width at 0, which Holds tests before any table is read, so the empty
    // vectors are never indexed.
    if (width < 2 || width > kMaxWidth || start.size() != kSide * kSide + 1) {
        return;
    }
    m_width = width;
    // Wide enough that a pixel beyond the grid is farther from this line than a weighed pixel can
    // be from its own. Width 3 gives 6 + 1 + 2 = 9, so 19 cells a side and 361 a line.
    m_gridReach = kReach + width / 2 + 2;
    m_gridSide = 2 * m_gridReach + 1;
    m_grid.assign(static_cast<std::size_t>(kSide * kSide * m_gridSide * m_gridSide), 0.0);
    m_ends.assign(m_grid.size(), 0);
    m_start.reserve(start.size());
    for (int dy = -kReach; dy <= kReach; ++dy) {
        for (int dx = -kReach; dx <= kReach; ++dx) {
            // Pushed before AddLine, which reads the back of m_start as the beginning of its own
            // pixels.
            m_start.push_back(static_cast<int>(m_pixels.size()));
            m_boxes.emplace_back();
            // The line of no length keeps an empty pixel range and a grid of zeros. As a neighbour
            // those zeros would read as distance 0 everywhere, which is why neighbours must have a
            // positive length.
            if (dx != 0 || dy != 0) {
                AddLine(dx, dy, runs, start);
            }
        }
    }
    // One entry past the last line, so that m_start[k + 1] ends the range of the last line as
    // well.
    m_start.push_back(static_cast<int>(m_pixels.size()));
    for (std::size_t k = 0; k + 1 < m_start.size(); ++k) {
        // A line can return at most as many ties as it has pixels, so this bound lets callers use
        // a fixed array of kMaxTies.
        if (m_start[k + 1] - m_start[k] > kMaxTies) {
            m_width = 0; // too many for a caller's ties
        }
    }
    // Has to follow the last AddLine: a mask compares one line's pixels with the grid of another,
    // which may come later in the order.
    MakeMasks();
}

void SmoothPenTable::AddLine(int dx, int dy, const std::vector<Run>& runs,
                             const std::vector<int>& start) {
    const std::size_t k = Index(dx, dy);
    const double offset = RasterSurface::PenOffset(m_width);
    // The pen's offset moves the line's ends but not the pixels, so ox and oy count from the
    // unshifted first end, as Weigh counts them.
    const double a = kOrigin + offset;
    const double reach = m_width * 0.5 + 0.5;
    const SegmentReach line(a, a, a + dx, a + dy);
    const auto d2 = [&](std::int64_t ox, std::int64_t oy) {
        return line.Distance2(kOrigin + static_cast<double>(ox), kOrigin + static_cast<double>(oy));
    };
    // The parameter of whole or half pixels from whole or half-pixel ends is
    // rounded once, from exact products: the same wherever the line lies.
    const auto ends = [&](std::int64_t ox, std::int64_t oy) {
        // The comparisons with 0 and 1 are exact on purpose: a parameter merely close to an end
        // sets no bit, and Judge then leaves an equal distance as even.
        const double t =
            line.Along(kOrigin + static_cast<double>(ox), kOrigin + static_cast<double>(oy));
        return static_cast<std::uint8_t>((t == 0.0 ? kAtStart : 0) | (t == 1.0 ? kAtEnd : 0));
    };
    const std::size_t cells = static_cast<std::size_t>(m_gridSide * m_gridSide);
    for (std::int64_t oy = -m_gridReach; oy <= m_gridReach; ++oy) {
        for (std::int64_t ox = -m_gridReach; ox <= m_gridReach; ++ox) {
            // The same layout as Grid and Ends read: line k's block of cells, then Cell within it.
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
            // Full cover up to one pixel inside the reach, then falling to nothing at it. For
            // width 3 the reach is 2: distance 1 gives weight 256, distance 1.25 gives 0.75 * 256
            // = 192, and distance 2 gives 0 and is dropped.
            const double cover = std::min(reach - std::sqrt(d), 1.0);
            const int weight = static_cast<int>(cover * 256.0 + 0.5);
            if (weight <= 0) {
                continue;
            }
            // The first pixel kept sets the box outright, since the default box is empty and its
            // zeros would otherwise be merged in.
            const bool first = m_pixels.size() == static_cast<std::size_t>(m_start.back());
            box.top = first ? run.row : std::min(box.top, run.row);
            box.bottom = first ? run.row : std::max(box.bottom, run.row);
            box.left = first ? col : std::min(box.left, col);
            box.right = first ? col : std::max(box.right, col);
            m_pixels.push_back({d, run.row, col, weight, ends(col, run.row)});
        }
    }
}

// Compares the stored distance of p with the neighbour's grid at the same pixel. A clear
// difference decides at once; within kTie, the end bits settle the case where both are nearest to
// the shared joint.
SmoothPenTable::Verdict SmoothPenTable::Judge(const Pixel& p, std::size_t neighbour,
                                              std::int64_t ox, std::int64_t oy, bool before) const {
    const std::size_t at = Cell(ox, oy);
    // Outside the grid the distance counts as infinite, so the pixel is kept below and Ends is not
    // read at kFar.
    const double d = at == kFar ? kInfinity : Grid(neighbour)[at];
    if (d < p.d2 - kTie) {
        return Verdict::taken;
    }
    if (d > p.d2 + kTie) {
        return Verdict::kept;
    }
    // Nearest to both at their common end the distances are equal to the last
    // bit: the later segment's.
    const std::uint8_t ends = Ends(neighbour)[at];
    // The line starts where the segment before ends, and it is the later of the two, so it keeps
    // the pixel. With the segment after, the roles are reversed.
    if (before && (p.ends & kAtStart) && (ends & kAtEnd)) {
        return Verdict::kept;
    }
    if (!before && (p.ends & kAtEnd) && (ends & kAtStart)) {
        return Verdict::taken;
    }
    return Verdict::even;
}

// The ends are tested against Width and Height, not Top and Bottom: a line off the surface's rows
// is still held and just weighs nothing.
inline bool SmoothPenTable::Holds(const RasterSurface& surface, const RasterSurface::Segment& line,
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
    // The tables place a neighbour by the shared joint alone, so the ends must match exactly. Its
    // far end may lie outside the picture.
    if (before != nullptr && (before->x1 != line.x0 || before->y1 != line.y0 ||
                              !Short(before->x1 - before->x0, before->y1 - before->y0))) {
        return false;
    }
    return after == nullptr || (after->x0 == line.x1 && after->y0 == line.y1 &&
                                Short(after->x1 - after->x0, after->y1 - after->y0));
}

// Works on sets of pixels, bit n for the line's pixel n. With four pixels 1111, 0001 taken before
// and 1000 even after, kept is 1110: pixels 1 and 2 are blended, pixel 3 becomes a tie and pixel 0
// is dropped.
inline int SmoothPenTable::WeighMasked(const RasterSurface& surface,
                                       const RasterSurface::Segment& line, int self, int before,
                                       int after, bool whole, Rgb32 color, Tie* ties) const {
    const std::size_t k = Index(line.x1 - line.x0, line.y1 - line.y0);
    std::uint64_t kept = m_all[static_cast<std::size_t>(self)];
    std::uint64_t evenBefore = 0;
    std::uint64_t evenAfter = 0;
    if (before >= 0) {
        const Masks& m = m_before[static_cast<std::size_t>(before * kMasks + self)];
        kept &= ~m.taken;
        evenBefore = m.even;
    }
    if (after >= 0) {
        const Masks& m = m_after[static_cast<std::size_t>(self * kMasks + after)];
        kept &= ~m.taken;
        evenAfter = m.even;
    }
    if (!whole) {
        // Must come before the loops, which index rows and columns without a test of their own.
        kept &= Inside(surface, line, k);
    }
    const Pixel* const pixels = m_pixels.data() + m_start[k];
    std::uint64_t blend = kept & ~(evenBefore | evenAfter);
    while (blend != 0) {
        const Pixel& p = pixels[std::countr_zero(blend)];
        // Clears the lowest set bit, the one just handled.
        blend &= blend - 1;
        Rgb32* const row = surface.Row(line.y0 + p.row);
        Rgb32& at = row[line.x0 + p.col];
        at = Mix(at, color, p.weight);
    }
    int tied = 0;
    // Masking with kept drops a pixel that is even with one neighbour but taken by the other.
    for (std::uint64_t even = kept & (evenBefore | evenAfter); even != 0; even &= even - 1) {
        const int n = std::countr_zero(even);
        const Pixel& p = pixels[n];
        const std::uint64_t bit = std::uint64_t{1} << n;
        ties[tied++] = {line.y0 + p.row, line.x0 + p.col, p.weight, (evenBefore & bit) != 0,
                        (evenAfter & bit) != 0};
    }
    return tied;
}

int SmoothPenTable::Weigh(const RasterSurface& surface, const RasterSurface::Segment& line,
                          const RasterSurface::Segment* before, const RasterSurface::Segment* after,
                          Rgb32 color, Tie* ties) const {
    if (!Holds(surface, line, before, after)) {
        return -1;
    }
    const std::int64_t dx = line.x1 - line.x0;
    const std::int64_t dy = line.y1 - line.y0;
    const auto k = Index(dx, dy);
    const Box& box = m_boxes[k];
    const std::int64_t top = surface.Top();
    const std::int64_t bottom = surface.Bottom();
    const std::int64_t w = surface.Width();
    // The box of the weighed pixels tells once whether all of them can be drawn, which spares the
    // test per pixel.
    const bool whole = line.y0 + box.top >= top && line.y0 + box.bottom < bottom &&
                       line.x0 + box.left >= 0 && line.x0 + box.right < w;
    const std::size_t kb = before ? Index(before->x1 - before->x0, before->y1 - before->y0) : 0;
    const std::size_t ka = after ? Index(after->x1 - after->x0, after->y1 - after->y0) : 0;
    const int mb = before ? m_mask[kb] : kNoNeighbour;
    const int ma = after ? m_mask[ka] : kNoNeighbour;
    // A mask of -1 means the line has none and forces the loop below; kNoNeighbour is a different
    // value, so a missing neighbour still allows the mask path.
    if (m_mask[k] >= 0 && mb != -1 && ma != -1) {
        return WeighMasked(surface, line, m_mask[k], mb, ma, whole, color, ties);
    }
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
        const Verdict b =
            before ? Judge(p, kb, x - before->x0, y - before->y0, true) : Verdict::kept;
        // The segment after begins at this line's last end, so its offsets count from (x1, y1).
        const Verdict a = after ? Judge(p, ka, x - line.x1, y - line.y1, false) : Verdict::kept;
        // Taken is tested before even, since one nearer neighbour settles the pixel whatever the
        // other says.
        if (b == Verdict::taken || a == Verdict::taken) {
            continue;
        }
        if (b == Verdict::even || a == Verdict::even) {
            ties[tied++] = {y, x, p.weight, b == Verdict::even, a == Verdict::even};
            continue;
        }
        Rgb32* const row = surface.Row(y);
        row[x] = Mix(row[x], color, p.weight);
    }
    return tied;
}

// The bit shift holds for at most 64 pixels, which a line with a mask has.
std::uint64_t SmoothPenTable::Inside(const RasterSurface& surface,
                                     const RasterSurface::Segment& line, std::size_t k) const {
    std::uint64_t inside = 0;
    for (int n = m_start[k]; n < m_start[k + 1]; ++n) {
        const Pixel& p = m_pixels[static_cast<std::size_t>(n)];
        const std::int64_t y = line.y0 + p.row;
        const std::int64_t x = line.x0 + p.col;
        if (y >= surface.Top() && y < surface.Bottom() && x >= 0 && x < surface.Width()) {
            inside |= std::uint64_t{1} << (n - m_start[k]);
        }
    }
    return inside;
}

void SmoothPenTable::MakeMasks() {
    m_mask.assign(kSide * kSide, -1);
    m_all.assign(kMasks, 0);
    for (int dy = -kMaskReach; dy <= kMaskReach; ++dy) {
        for (int dx = -kMaskReach; dx <= kMaskReach; ++dx) {
            const std::size_t k = Index(dx, dy);
            const int count = m_start[k + 1] - m_start[k];
            if ((dx != 0 || dy != 0) && count <= 64) {
                // Numbers the small square row by row: (1, -1) gets 1 * 5 + 3 = 8, while its Index
                // is 5 * 13 + 7 = 72.
                const int m = (dy + kMaskReach) * (2 * kMaskReach + 1) + dx + kMaskReach;
                m_mask[k] = m;
                // A shift by 64 is undefined for a 64-bit value, so a full set is written out
                // separately.
                m_all[static_cast<std::size_t>(m)] =
                    count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
            }
        }
    }
    m_before.assign(kMasks * kMasks, {});
    m_after.assign(kMasks * kMasks, {});
    for (std::size_t ks = 0; ks < m_mask.size(); ++ks) {
        for (std::size_t kn = 0; kn < m_mask.size(); ++kn) {
            if (m_mask[ks] < 0 || m_mask[kn] < 0) {
                continue;
            }
            // Undoes Index: 72 % 13 - 6 = 1 and 72 / 13 - 6 = -1 give back (1, -1).
            const std::int64_t sdx = static_cast<std::int64_t>(ks % kSide) - kReach;
            const std::int64_t sdy = static_cast<std::int64_t>(ks / kSide) - kReach;
            const std::int64_t ndx = static_cast<std::int64_t>(kn % kSide) - kReach;
            const std::int64_t ndy = static_cast<std::int64_t>(kn / kSide) - kReach;
            // The earlier segment's number comes first in both tables, so the neighbour leads in
            // m_before and the line itself in m_after.
            Masks& b = m_before[static_cast<std::size_t>(m_mask[kn] * kMasks + m_mask[ks])];
            Masks& a = m_after[static_cast<std::size_t>(m_mask[ks] * kMasks + m_mask[kn])];
            for (int n = m_start[ks]; n < m_start[ks + 1]; ++n) {
                const Pixel& p = m_pixels[static_cast<std::size_t>(n)];
                const std::uint64_t bit = std::uint64_t{1} << (n - m_start[ks]);
                // The neighbour before starts at -(ndx, ndy), the one after at (sdx, sdy).
                const Verdict vb = Judge(p, kn, p.col + ndx, p.row + ndy, true);
                const Verdict va = Judge(p, kn, p.col - sdx, p.row - sdy, false);
                b.taken |= vb == Verdict::taken ? bit : 0;
                b.even |= vb == Verdict::even ? bit : 0;
                a.taken |= va == Verdict::taken ? bit : 0;
                a.even |= va == Verdict::even ? bit : 0;
            }
        }
    }
}
