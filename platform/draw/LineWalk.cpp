#include "platform/draw/LineWalk.h"

#include "platform/draw/PixelMix.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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

// The minor coordinate and remainder of a walk (see LineWalk::Walk) at step
// i: b = b0 + floor(n / 2d) with n = 2 db i + d, remainder e = n mod 2d.
std::pair<i64, i64> MinorAt(i64 b0, i64 d, i64 db, i64 i) {
    if (i == 0) {
        return {b0, d};
    }
    const i128 twoD = 2 * i128{d};
    const i128 n = 2 * static_cast<i128>(db) * i + d;
    const i128 q = FloorDiv(n, twoD);
    return {static_cast<i64>(b0 + q), static_cast<i64>(n - q * twoD)};
}

} // namespace

void LineWalk::Line(i64 x0, i64 y0, i64 x1, i64 y1) const {
    Draw<false>(x0, y0, x1, y1);
}

void LineWalk::SmoothLine(i64 x0, i64 y0, i64 x1, i64 y1) const {
    Draw<true>(x0, y0, x1, y1);
}

template <bool Smooth>
void LineWalk::Draw(i64 x0, i64 y0, i64 x1, i64 y1) const {
    const i64 dx = x1 - x0;
    const i64 dy = y1 - y0;
    if (dx == 0 && dy == 0) {
        return;
    }
    if (Abs(dx) >= Abs(dy)) {
        Walk<false, Smooth>(x0, y0, dx, dy);
    } else {
        Walk<true, Smooth>(y0, x0, dy, dx);
    }
}

// The steps of a walk (see Walk) whose pixel or, for Smooth, whose shaded
// neighbour may lie inside the surface; false for none.
template <bool Steep, bool Smooth>
bool LineWalk::StepsInside(i64 a0, i64 b0, i64 da, i64 db, Steps& steps) const {
    // Each axis's pixels loA .. hiA - 1 and loB .. hiB - 1.
    const i64 loA = Steep ? m_surface.Top() : 0;
    const i64 hiA = Steep ? m_surface.Bottom() : m_surface.Width();
    const i64 loB = Steep ? 0 : m_surface.Top();
    const i64 hiB = Steep ? m_surface.Width() : m_surface.Bottom();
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
        return false;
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
                return false;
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
                return false;
            }
            checkMinor = true;
        }
    }
    steps = {first, last, checkMinor};
    return true;
}

// Walks the major axis a (x, or y when Steep) from a0 for |da| steps, the end
// left out; the minor coordinate of step i is b0 + floor(db * i / |da| + 1/2),
// kept as an exact remainder from one step to the next. Smooth also shades
// the neighbour on the exact line's side, which may lie inside the surface
// when the pixel itself does not. Only the surface's rows are written; which
// pixels and shades a step gives does not depend on them.
template <bool Steep, bool Smooth>
void LineWalk::Walk(i64 a0, i64 b0, i64 da, i64 db) const {
    Steps steps{};
    if (!StepsInside<Steep, Smooth>(a0, b0, da, db, steps)) {
        return;
    }
    const i64 loB = Steep ? 0 : m_surface.Top();
    const i64 hiB = Steep ? m_surface.Width() : m_surface.Bottom();
    const i64 step = da > 0 ? 1 : -1;
    const i64 d = Abs(da);
    const Rgb32 color = m_color;

    const i64 twoD = 2 * d;
    const i64 twoDb = 2 * db;
    auto [b, e] = MinorAt(b0, d, db, steps.first);

    // Locals, so that the stores below cannot make the compiler read the
    // members again.
    unsigned char* const bits = m_surface.Bits();
    const std::ptrdiff_t stride = m_surface.Stride();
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
    i64 a = a0 + step * steps.first;
    for (i64 i = steps.first; i <= steps.last; ++i) {
        const bool shown = !steps.checkMinor || (b >= loB && b < hiB);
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
