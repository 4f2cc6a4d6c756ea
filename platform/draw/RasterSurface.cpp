#include "platform/draw/RasterSurface.h"

#include "platform/draw/PenShape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace {

using i64 = std::int64_t;
using i128 = __int128;

i64 Abs(i64 v) {
    return v < 0 ? -v : v;
}

// floor(n / d) for d > 0.
i128 FloorDiv(i128 n, i128 d) {
    i128 q = n / d;
    if (n % d != 0 && n < 0) {
        --q;
    }
    return q;
}

// A double bound turned into a step index, kept within [lo, hi] before the
// conversion so that no out-of-range double is ever converted.
i64 ClampToIndex(double v, i64 lo, i64 hi) {
    if (!(v > static_cast<double>(lo))) { // also NaN
        return lo;
    }
    if (v >= static_cast<double>(hi)) {
        return hi;
    }
    return static_cast<i64>(v);
}

// color over dst by weight / 256 (0 .. 256), each channel rounded:
// (c * weight + d * (256 - weight) + 128) >> 8. Red and blue are worked out
// together, 16 bits apart, where no channel's sum can reach the other's.
Rgb32 Mix(Rgb32 dst, Rgb32 color, int weight) {
    const auto w = static_cast<std::uint32_t>(weight);
    const std::uint32_t rest = 256 - w;
    const std::uint32_t rb =
        (((color & 0xFF00FFu) * w + (dst & 0xFF00FFu) * rest + 0x800080u) >> 8) & 0xFF00FFu;
    const std::uint32_t g =
        (((color & 0xFF00u) * w + (dst & 0xFF00u) * rest + 0x8000u) >> 8) & 0xFF00u;
    return 0xFF000000u | rb | g;
}

} // namespace

RasterSurface::RasterSurface(PixelBuffer& image)
    : m_bits(image.Bits()), m_stride(image.Stride()), m_width(image.Width()),
      m_height(image.Height()), m_top(0), m_bottom(m_height) {}

RasterSurface::RasterSurface(const RasterSurface& whole, i64 top, i64 bottom)
    : m_bits(whole.m_bits), m_stride(whole.m_stride), m_width(whole.m_width),
      m_height(whole.m_height),
      m_top(static_cast<int>(std::clamp<i64>(top, whole.m_top, whole.m_bottom))),
      m_bottom(static_cast<int>(std::clamp<i64>(bottom, m_top, whole.m_bottom))) {}

void RasterSurface::Span(i64 y, i64 x0, i64 x1, Rgb32 color) {
    // Columns x0 .. x1 inclusive, already clipped by the caller.
    std::fill(Row(y) + x0, Row(y) + x1 + 1, color);
}

void RasterSurface::FillSpan(i64 y, i64 first, i64 last, Rgb32 color) const {
    first = std::max<i64>(first, 0);
    last = std::min<i64>(last, m_width - 1);
    if (y >= m_top && y < m_bottom && first <= last) {
        std::fill(Row(y) + first, Row(y) + last + 1, color);
    }
}

void RasterSurface::FillRect(i64 left, i64 top, i64 right, i64 bottom, Rgb32 color) {
    left = std::max<i64>(left, 0);
    top = std::max<i64>(top, m_top);
    right = std::min<i64>(right, m_width);
    bottom = std::min<i64>(bottom, m_bottom);
    if (left >= right || top >= bottom) {
        return;
    }
    for (i64 y = top; y < bottom; ++y) {
        Span(y, left, right - 1, color);
    }
}

void RasterSurface::Line(i64 x0, i64 y0, i64 x1, i64 y1, Rgb32 color) {
    OnePixelLine<false>(x0, y0, x1, y1, color);
}

void RasterSurface::SmoothLine(i64 x0, i64 y0, i64 x1, i64 y1, Rgb32 color) {
    OnePixelLine<true>(x0, y0, x1, y1, color);
}

template <bool Smooth>
void RasterSurface::OnePixelLine(i64 x0, i64 y0, i64 x1, i64 y1, Rgb32 color) {
    const i64 dx = x1 - x0;
    const i64 dy = y1 - y0;
    if (dx == 0 && dy == 0) {
        return;
    }
    if (Abs(dx) >= Abs(dy)) {
        Walk<false, Smooth>(x0, y0, dx, dy, color);
    } else {
        Walk<true, Smooth>(y0, x0, dy, dx, color);
    }
}

// Walks the major axis a (x, or y when Steep) from a0 for |da| steps, the end
// left out; the minor coordinate of step i is b0 + floor(db * i / |da| + 1/2),
// kept as an exact remainder from one step to the next. Smooth also shades
// the neighbour on the exact line's side, which may lie inside the surface
// when the pixel itself does not. Only the surface's rows are written; which
// pixels and shades a step gives does not depend on them.
template <bool Steep, bool Smooth>
void RasterSurface::Walk(i64 a0, i64 b0, i64 da, i64 db, Rgb32 color) {
    // Each axis's pixels loA .. hiA - 1 and loB .. hiB - 1.
    const i64 loA = Steep ? m_top : 0;
    const i64 hiA = Steep ? m_bottom : m_width;
    const i64 loB = Steep ? 0 : m_top;
    const i64 hiB = Steep ? m_width : m_bottom;
    const i64 step = da > 0 ? 1 : -1;
    const i64 d = Abs(da);

    // Steps whose major coordinate lies inside the surface.
    i64 first = 0;
    i64 last = d - 1;
    if (step > 0) {
        first = std::max(first, loA - a0);
        last = std::min(last, hiA - 1 - a0);
    } else {
        first = std::max(first, a0 - (hiA - 1));
        last = std::min(last, a0 - loA);
    }
    if (first > last || loB >= hiB) {
        return;
    }

    // Steps whose minor coordinate lies inside: b0 + db * i / d in [loB - 1/2, hiB - 1/2),
    // a pixel further either way for the neighbours of Smooth. The bounds are
    // estimated in doubles and widened; every pixel is still tested exactly
    // below.
    const double reach = Smooth ? 1.5 : 0.5;
    bool checkMinor = false;
    const bool inside = a0 >= loA && a0 < hiA && b0 >= loB && b0 < hiB && a0 + da >= loA &&
                        a0 + da < hiA && b0 + db >= loB && b0 + db < hiB;
    if (!inside) {
        if (db == 0) {
            if (b0 < loB || b0 >= hiB) {
                return;
            }
        } else {
            const double scale = static_cast<double>(d) / static_cast<double>(db);
            double lo = (static_cast<double>(loB) - reach - static_cast<double>(b0)) * scale;
            double hi = (static_cast<double>(hiB) - 1 + reach - static_cast<double>(b0)) * scale;
            if (lo > hi) {
                std::swap(lo, hi);
            }
            first = std::max(first, ClampToIndex(std::floor(lo) - 2.0, first, last + 1));
            last = std::min(last, ClampToIndex(std::ceil(hi) + 2.0, first - 1, last));
            if (first > last) {
                return;
            }
            checkMinor = true;
        }
    }

    // Minor coordinate and remainder at the first step: b = b0 + floor(n / 2d)
    // with n = 2 db i + d, remainder e = n mod 2d.
    const i64 twoD = 2 * d;
    const i64 twoDb = 2 * db;
    i64 b = b0;
    i64 e = d;
    if (first != 0) {
        const i128 n = static_cast<i128>(twoDb) * first + d;
        const i128 q = FloorDiv(n, twoD);
        b = static_cast<i64>(b0 + q);
        e = static_cast<i64>(n - q * twoD);
    }

    // Locals, so that the stores below cannot make the compiler read the
    // members again.
    unsigned char* const bits = m_bits;
    const std::ptrdiff_t stride = m_stride;
    const auto pixel = [bits, stride](i64 a, i64 b) -> Rgb32& {
        const i64 x = Steep ? b : a;
        const i64 y = Steep ? a : b;
        return reinterpret_cast<Rgb32*>(bits + static_cast<std::ptrdiff_t>(y) * stride)[x];
    };
    // Smooth: the exact minor coordinate is b + (e - d) / 2d; the neighbour
    // on its side gets |e - d| / 2d of the colour, in 256ths, the pixel the rest.
    const auto shade = [&](i64 a, i64 b, i64 e, bool shown) {
        const i64 off = e - d;
        const int weight = static_cast<int>((Abs(off) * 256 + d) / twoD);
        if (shown) {
            Rgb32& p = pixel(a, b);
            p = Mix(p, color, 256 - weight);
        }
        const i64 n = off > 0 ? b + 1 : b - 1;
        if (weight > 0 && n >= loB && n < hiB) {
            Rgb32& p = pixel(a, n);
            p = Mix(p, color, weight);
        }
    };
    i64 a = a0 + step * first;
    for (i64 i = first; i <= last; ++i) {
        const bool shown = !checkMinor || (b >= loB && b < hiB);
        if constexpr (Smooth) {
            shade(a, b, e, shown);
        } else if (shown) {
            pixel(a, b) = color;
        }
        a += step;
        e += twoDb;
        if (e >= twoD) {
            e -= twoD;
            ++b;
        } else if (e < 0) {
            e += twoD;
            --b;
        }
    }
}

namespace {

// Cuts the segment a-b to the image of width x height pixels grown by margin,
// in place; false when nothing is left.
bool CutToGrownImage(double& ax, double& ay, double& bx, double& by, int width, int height,
                     double margin) {
    const double minX = -margin;
    const double minY = -margin;
    const double maxX = width - 1 + margin;
    const double maxY = height - 1 + margin;
    const double dx = bx - ax;
    const double dy = by - ay;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - minX, maxX - ax, ay - minY, maxY - ay};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0) {
                return false;
            }
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    if (t0 > t1) {
        return false;
    }
    const double cx0 = ax + t0 * dx;
    const double cy0 = ay + t0 * dy;
    const double cx1 = ax + t1 * dx;
    const double cy1 = ay + t1 * dy;
    ax = cx0;
    ay = cy0;
    bx = cx1;
    by = cy1;
    return true;
}

// A segment of positive length in pixel-centre coordinates, ready for the
// distances of many pixels from it.
struct Reach {
    Reach(double x0, double y0, double x1, double y1)
        : ax(x0), ay(y0), dx(x1 - x0), dy(y1 - y0), invLen2(1.0 / (dx * dx + dy * dy)) {}

    // The square of the distance of (px, py) from the segment.
    double Distance2(double px, double py) const {
        const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) * invLen2, 0.0, 1.0);
        const double ex = px - (ax + t * dx);
        const double ey = py - (ay + t * dy);
        return ex * ex + ey * ey;
    }

    double ax, ay, dx, dy, invLen2;
};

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
    JointTest(const RasterSurface::Segment& line, bool uncut, const RasterSurface::Segment* before,
              const RasterSurface::Segment* after, double offset)
        : m_ax(static_cast<double>(line.x0) + offset), m_ay(static_cast<double>(line.y0) + offset),
          m_bx(static_cast<double>(line.x1) + offset), m_by(static_cast<double>(line.y1) + offset) {
        constexpr std::int64_t kExact = std::int64_t{1} << 24;
        const auto small = [](const RasterSurface::Segment& s) {
            return Abs(s.x0) < kExact && Abs(s.y0) < kExact && Abs(s.x1) < kExact &&
                   Abs(s.y1) < kExact;
        };
        if (!uncut || !small(line)) {
            return;
        }
        m_dx = m_bx - m_ax;
        m_dy = m_by - m_ay;
        m_len2 = m_dx * m_dx + m_dy * m_dy;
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

// A pen's centre line: odd widths on the pixels' centres, even ones on the
// corner above and left of them.
double PenOffset(int width) {
    return width % 2 == 0 ? -0.5 : 0.0;
}

// Weighs the pixels of a row for SmoothWideLine: line (its ends as given),
// self (its ends after the cut, uncut when the cut left them as given), the
// neighbours in its polyline if any.
class SmoothWeigher {
public:
    using Segment = RasterSurface::Segment;

    SmoothWeigher(const Segment& line, const Reach& self, bool uncut, const Segment* before,
                  const Segment* after, int width, Rgb32 color, unsigned char* bits,
                  std::ptrdiff_t stride)
        : m_offset(PenOffset(width)), m_self(self), m_previous(Neighbour(before)),
          m_next(Neighbour(after)),
          m_joints(line, uncut, m_previous ? before : nullptr, m_next ? after : nullptr, m_offset),
          m_reach(width * 0.5 + 0.5), m_color(color), m_bits(bits), m_stride(stride) {
        // A pixel farther than this paints nothing: its weight rounds to 0.
        const double paint = m_reach - 1.0 / 1024;
        m_paint2 = paint * paint;
    }

    void operator()(std::int64_t y, std::int64_t first, std::int64_t last) const {
        Rgb32* row = reinterpret_cast<Rgb32*>(m_bits + static_cast<std::ptrdiff_t>(y) * m_stride);
        const double py = static_cast<double>(y);
        for (std::int64_t x = first; x <= last; ++x) {
            const double px = static_cast<double>(x);
            const double d2 = m_self.Distance2(px, py);
            if (!(d2 < m_paint2)) {
                continue;
            }
            // A pixel nearer to a neighbour of the polyline is the
            // neighbour's; at equal distances the later segment's.
            if ((m_previous && !m_joints.BeyondBefore(px, py) &&
                 m_previous->Distance2(px, py) < d2) ||
                (m_next && !m_joints.BeforeAfter(px, py) && m_next->Distance2(px, py) <= d2)) {
                continue;
            }
            const double cover = std::min(m_reach - std::sqrt(d2), 1.0);
            const int weight = static_cast<int>(cover * 256.0 + 0.5);
            if (weight > 0) {
                row[x] = Mix(row[x], m_color, weight);
            }
        }
    }

private:
    double At(std::int64_t v) const { return static_cast<double>(v) + m_offset; }
    std::optional<Reach> Neighbour(const Segment* s) const {
        if (s == nullptr || (s->x0 == s->x1 && s->y0 == s->y1)) {
            return std::nullopt;
        }
        return Reach(At(s->x0), At(s->y0), At(s->x1), At(s->y1));
    }

    double m_offset;
    Reach m_self;
    std::optional<Reach> m_previous;
    std::optional<Reach> m_next;
    JointTest m_joints;
    double m_reach;
    double m_paint2 = 0;
    Rgb32 m_color;
    unsigned char* m_bits;
    std::ptrdiff_t m_stride;
};

} // namespace

template <typename SpanFn>
void RasterSurface::Capsule(double ax, double ay, double bx, double by, double r, SpanFn&& span) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0.0) {
        // Only a point on the grown edge is left, farther than the radius
        // from every pixel.
        return;
    }
    const double rLen = r * std::sqrt(len2);
    const double r2 = r * r;
    constexpr double kInf = std::numeric_limits<double>::infinity();

    const i64 rowFirst = std::max<i64>(m_top, static_cast<i64>(std::ceil(std::min(ay, by) - r)));
    const i64 rowLast =
        std::min<i64>(m_bottom - 1, static_cast<i64>(std::floor(std::max(ay, by) + r)));
    for (i64 y = rowFirst; y <= rowLast; ++y) {
        const double py = static_cast<double>(y);
        double lo = kInf;
        double hi = -kInf;
        // The two round ends.
        for (const auto& [ex, ey] : {std::pair{ax, ay}, std::pair{bx, by}}) {
            const double t = py - ey;
            if (t * t <= r2) {
                const double h = std::sqrt(r2 - t * t);
                lo = std::min(lo, ex - h);
                hi = std::max(hi, ex + h);
            }
        }
        // The band along the segment: within r of its line, between its ends.
        double bandLo = -kInf;
        double bandHi = kInf;
        const double c0 = dx * (py - ay) + dy * ax; // |c0 - dy x| <= r |d|
        if (dy == 0.0) {
            if (std::abs(c0) > rLen) {
                bandLo = kInf;
            }
        } else {
            double u = (c0 - rLen) / dy;
            double v = (c0 + rLen) / dy;
            if (u > v) {
                std::swap(u, v);
            }
            bandLo = std::max(bandLo, u);
            bandHi = std::min(bandHi, v);
        }
        const double p0 = dy * (py - ay) - dx * ax; // 0 <= dx x + p0 <= |d|^2
        if (dx == 0.0) {
            if (p0 < 0.0 || p0 > len2) {
                bandLo = kInf;
            }
        } else {
            double u = -p0 / dx;
            double v = (len2 - p0) / dx;
            if (u > v) {
                std::swap(u, v);
            }
            bandLo = std::max(bandLo, u);
            bandHi = std::min(bandHi, v);
        }
        if (bandLo <= bandHi) {
            lo = std::min(lo, bandLo);
            hi = std::max(hi, bandHi);
        }
        if (!(lo <= hi)) {
            continue;
        }
        const double first = std::max(std::ceil(lo), 0.0);
        const double last = std::min(std::floor(hi), static_cast<double>(m_width - 1));
        if (first <= last) {
            span(y, static_cast<i64>(first), static_cast<i64>(last));
        }
    }
}

void RasterSurface::CapsuleRows(double ax, double ay, double bx, double by, double r,
                                const std::function<void(i64, i64, i64)>& span) {
    Capsule(ax, ay, bx, by, r, span);
}

void RasterSurface::WideLine(i64 x0, i64 y0, i64 x1, i64 y1, int width, Rgb32 color) {
    if (x0 == x1 && y0 == y1) {
        return;
    }
    const double r = width * 0.5;
    const double offset = PenOffset(width);
    double ax = static_cast<double>(x0) + offset;
    double ay = static_cast<double>(y0) + offset;
    double bx = static_cast<double>(x1) + offset;
    double by = static_cast<double>(y1) + offset;
    // Cut the segment to the image grown by more than the radius: a pixel
    // inside the image is never nearer to the part cut away than to the rest.
    if (!CutToGrownImage(ax, ay, bx, by, m_width, m_height, r + 2.0)) {
        return;
    }
    Capsule(ax, ay, bx, by, r, [&](i64 y, i64 first, i64 last) { Span(y, first, last, color); });
}

void RasterSurface::SmoothWideLine(const Segment& line, int width, Rgb32 color,
                                   const Segment* before, const Segment* after,
                                   const PenShape* shape) {
    if (line.x0 == line.x1 && line.y0 == line.y1) {
        return;
    }
    const double offset = PenOffset(width);
    const auto at = [offset](std::int64_t v) { return static_cast<double>(v) + offset; };
    double ax = at(line.x0);
    double ay = at(line.y0);
    double bx = at(line.x1);
    double by = at(line.y1);
    // Cut only far outside the image, where no pixel is near the part cut
    // away: a line near the image keeps its ends as given, and with them
    // its shades to the last bit, wherever the image's edges lie.
    const double reach = width * 0.5 + 0.5;
    if (!CutToGrownImage(ax, ay, bx, by, m_width, m_height, reach + 4096.0)) {
        return;
    }
    if (ax == bx && ay == by) {
        return;
    }
    const bool uncut =
        ax == at(line.x0) && ay == at(line.y0) && bx == at(line.x1) && by == at(line.y1);
    const SmoothWeigher weigh(line, Reach(ax, ay, bx, by), uncut, before, after, width, color,
                              m_bits, m_stride);
    // The table's pixels are those Capsule gives a line inside the image.
    if (shape == nullptr || shape->Width() != width || !shape->IsSmooth() ||
        !shape->Visit(*this, line.x0, line.y0, line.x1, line.y1, weigh)) {
        Capsule(ax, ay, bx, by, reach, weigh);
    }
}

void RasterSurface::Blit(i64 x, i64 y, i64 w, i64 h, const PixelBuffer& source, i64 sx, i64 sy) {
    if (w <= 0 || h <= 0 || source.IsNull()) {
        return;
    }
    // Clip to the source, then to this image, moving both corners together.
    i64 left = std::max<i64>({0, -sx + x, x});
    i64 top = std::max<i64>({i64{m_top}, -sy + y, y});
    i64 right = std::min<i64>({x + w, source.Width() - sx + x, m_width});
    i64 bottom = std::min<i64>({y + h, source.Height() - sy + y, i64{m_bottom}});
    if (left >= right || top >= bottom) {
        return;
    }
    const i64 dxs = sx - x;
    const i64 dys = sy - y;
    const std::size_t bytes = static_cast<std::size_t>(right - left) * sizeof(Rgb32);
    const unsigned char* srcBits = source.Bits();
    const std::ptrdiff_t srcStride = source.Stride();
    const bool same = srcBits == m_bits;
    auto copyRow = [&](i64 row) {
        const auto* from = reinterpret_cast<const Rgb32*>(
                               srcBits + static_cast<std::ptrdiff_t>(row + dys) * srcStride) +
                           (left + dxs);
        std::memmove(Row(row) + left, from, bytes);
    };
    if (same && dys < 0) {
        // Copying downwards within one image: last row first.
        for (i64 row = bottom - 1; row >= top; --row) {
            copyRow(row);
        }
    } else {
        for (i64 row = top; row < bottom; ++row) {
            copyRow(row);
        }
    }
}
