#pragma once

#include "platform/draw/RasterSurface.h"
#include "platform/draw/Rgb32.h"
#include "platform/draw/SegmentReach.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

// Weighs the pixels of a row for RasterSurface::SmoothWideLine: line (its
// ends as given), self (its ends after the cut, uncut when the cut left them
// as given), the neighbours in its polyline if any.
class SmoothWeigher {
public:
    using Segment = RasterSurface::Segment;

    using Reach = SegmentReach;
    using ReachedSegment = RasterSurface::ReachedSegment;

    // before and after of positive length, or null.
    SmoothWeigher(const Segment& line, const Reach& self, bool uncut, const ReachedSegment* before,
                  const ReachedSegment* after, int width, Rgb32 color,
                  const RasterSurface& surface);

    // Blends the pixels first .. last of row y that are the line's.
    void operator()(std::int64_t y, std::int64_t first, std::int64_t last) const;

private:
    // Which pixels of a smooth wide line its neighbours in a polyline cannot
    // take, found without their distances. A neighbour that ends where the line
    // starts (or starts where it ends) and points away from the pixel is nearest
    // to it at that common end, exactly: Reach clamps its parameter to the end,
    // whose distance has no rounding. The line itself is then strictly nearer,
    // or at its own end exactly as near, which leaves the pixel to the line as
    // the distances would. Only for ends that are whole or half pixels of
    // moderate size (the line not cut), where these products are exact.
    class JointTest {
    public:
        JointTest(const RasterSurface::Segment& line, bool uncut,
                  const RasterSurface::Segment* before, const RasterSurface::Segment* after,
                  double offset);

        // The segment before cannot take the pixel.
        bool BeyondBefore(double px, double py) const {
            return m_before && (px - m_ax) * m_beforeX + (py - m_ay) * m_beforeY > 0;
        }
        // The segment after cannot take the pixel: it lies before the line's end
        // and behind the segment after.
        bool BeforeAfter(double px, double py) const {
            return m_after && (px - m_bx) * m_afterX + (py - m_by) * m_afterY < 0 &&
                   (px - m_ax) * m_dx + (py - m_ay) * m_dy < m_len2;
        }

    private:
        double m_ax, m_ay, m_bx, m_by;
        double m_dx = 0, m_dy = 0, m_len2 = 0;
        double m_beforeX = 0, m_beforeY = 0, m_afterX = 0, m_afterY = 0;
        bool m_before = false;
        bool m_after = false;
    };

    double m_offset;
    Reach m_self;
    std::optional<Reach> m_previous;
    std::optional<Reach> m_next;
    JointTest m_joints;
    double m_reach;
    double m_paint2 = 0;
    Rgb32 m_color;
    RasterSurface m_surface;
};
