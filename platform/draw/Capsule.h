#pragma once

#include "platform/draw/RasterSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The pixels of a surface whose centres lie within r of a segment a-b, in
// pixel-centre coordinates, row by row: the two round ends and the band
// along the segment between them, each row's columns worked out from their
// bounds. What the wide pens paint (RasterSurface::WideLine) and what the
// smooth ones weigh (SmoothWideLine).
class Capsule {
public:
    Capsule(double ax, double ay, double bx, double by, double r);

    // Hands span(y, first, last) the columns of each of the surface's rows
    // that have any, inside the image. Nothing for a segment of length 0:
    // only a point on the grown edge is left then, farther than the radius
    // from every pixel.
    template <typename SpanFn>
    void Rows(const RasterSurface& surface, SpanFn&& span) const {
        if (m_len2 == 0.0) {
            return;
        }
        const std::int64_t rowFirst = std::max<std::int64_t>(
            surface.Top(), static_cast<std::int64_t>(std::ceil(std::min(m_ay, m_by) - m_r)));
        const std::int64_t rowLast = std::min<std::int64_t>(
            surface.Bottom() - 1,
            static_cast<std::int64_t>(std::floor(std::max(m_ay, m_by) + m_r)));
        const double right = static_cast<double>(surface.Width() - 1);
        for (std::int64_t y = rowFirst; y <= rowLast; ++y) {
            double lo = 0;
            double hi = 0;
            if (!Columns(static_cast<double>(y), lo, hi)) {
                continue;
            }
            const double first = std::max(std::ceil(lo), 0.0);
            const double last = std::min(std::floor(hi), right);
            if (first <= last) {
                span(y, static_cast<std::int64_t>(first), static_cast<std::int64_t>(last));
            }
        }
    }

    // Cuts the segment a-b to the image of width x height pixels grown by
    // margin, in place; false when nothing is left.
    static bool Cut(double& ax, double& ay, double& bx, double& by, int width, int height,
                    double margin);

private:
    // The bounds lo .. hi of the columns of row py; false for none.
    bool Columns(double py, double& lo, double& hi) const;
    // Those of the round ends, widening lo .. hi.
    void Ends(double py, double& lo, double& hi) const;
    // Those of the band along the segment; lo > hi for none.
    void Band(double py, double& lo, double& hi) const;

    double m_ax, m_ay, m_bx, m_by, m_r;
    double m_dx, m_dy, m_len2;
    double m_rLen = 0;
    double m_r2;
};
