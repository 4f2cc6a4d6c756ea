/*
 * Blends a colour into one row of pixels for a wide line with smoothed edges, leaving to
 * neighbouring segments the pixels that are theirs. The constructor works out the reach and the
 * joint tests once; the call operator then takes a pixel's squared distance, drops it when out of
 * reach or nearer to a neighbour, and turns what is left into a mix weight. The joint tests merely
 * spare distance work: where they say no, the distances decide.
 */
#include "platform/draw/SmoothWeigher.h"

#include "platform/draw/PixelMix.h"

#include <cmath>

namespace {

std::int64_t Abs(std::int64_t v) {
    return v < 0 ? -v : v;
}

} // namespace

// m_joints reads m_offset, so m_offset must stay declared before it. Width 3 gives a reach of 2:
// full colour up to distance 1 from the segment, fading to nothing at 2.
SmoothWeigher::SmoothWeigher(const Segment& line, const Reach& self, bool uncut,
                             const ReachedSegment* before, const ReachedSegment* after, int width,
                             Rgb32 color, const RasterSurface& surface)
    : m_offset(RasterSurface::PenOffset(width)), m_self(self),
      m_previous(before ? std::optional<Reach>(before->reach) : std::nullopt),
      m_next(after ? std::optional<Reach>(after->reach) : std::nullopt),
      m_joints(line, uncut, before ? &before->segment : nullptr, after ? &after->segment : nullptr,
               m_offset),
      m_reach(width * 0.5 + 0.5), m_color(color), m_surface(surface) {
    // A pixel farther than this paints nothing: its weight rounds to 0.
    const double paint = m_reach - 1.0 / 1024;
    m_paint2 = paint * paint;
}

void SmoothWeigher::operator()(std::int64_t y, std::int64_t first, std::int64_t last) const {
    Rgb32* const row = m_surface.Row(y);
    const double py = static_cast<double>(y);
    for (std::int64_t x = first; x <= last; ++x) {
        const double px = static_cast<double>(x);
        const double d2 = m_self.Distance2(px, py);
        if (!(d2 < m_paint2)) {
            continue;
        }
        // A pixel nearer to a neighbour of the polyline is the
        // neighbour's; at equal distances the later segment's.
        if ((m_previous && !m_joints.BeyondBefore(px, py) && m_previous->Distance2(px, py) < d2) ||
            (m_next && !m_joints.BeforeAfter(px, py) && m_next->Distance2(px, py) <= d2)) {
            continue;
        }
        // For width 3 a pixel at distance 1.5 has cover 0.5 and weight 128 of 256. A cover under
        // 1/512 still rounds to 0.
        const double cover = std::min(m_reach - std::sqrt(d2), 1.0);
        const int weight = static_cast<int>(cover * 256.0 + 0.5);
        if (weight > 0) {
            row[x] = Mix(row[x], m_color, weight);
        }
    }
}

SmoothWeigher::JointTest::JointTest(const RasterSurface::Segment& line, bool uncut,
                                    const RasterSurface::Segment* before,
                                    const RasterSurface::Segment* after, double offset)
    : m_ax(static_cast<double>(line.x0) + offset), m_ay(static_cast<double>(line.y0) + offset),
      m_bx(static_cast<double>(line.x1) + offset), m_by(static_cast<double>(line.y1) + offset) {
    // Sides then differ by less than 2^25, so m_len2 stays below 2^51 and fits a double's 53 bits
    // exactly.
    constexpr std::int64_t kExact = std::int64_t{1} << 24;
    const auto small = [](const RasterSurface::Segment& s) {
        return Abs(s.x0) < kExact && Abs(s.y0) < kExact && Abs(s.x1) < kExact && Abs(s.y1) < kExact;
    };
    // Returning here leaves both flags false, so every pixel in reach is settled by comparing
    // distances.
    if (!uncut || !small(line)) {
        return;
    }
    m_dx = m_bx - m_ax;
    m_dy = m_by - m_ay;
    m_len2 = m_dx * m_dx + m_dy * m_dy;
    // The test holds only at a shared end. With before running from (0, 0) to (10, 0) the
    // direction is (10, 0), and pixels right of the joint are beyond it.
    if (before != nullptr && small(*before) && before->x1 == line.x0 && before->y1 == line.y0) {
        m_beforeX = static_cast<double>(line.x0 - before->x0);
        m_beforeY = static_cast<double>(line.y0 - before->y0);
        m_before = true;
    }
    if (after != nullptr && small(*after) && after->x0 == line.x1 && after->y0 == line.y1) {
        m_afterX = static_cast<double>(after->x1 - line.x1);
        m_afterY = static_cast<double>(after->y1 - line.y1);
        m_after = true;
    }
}
