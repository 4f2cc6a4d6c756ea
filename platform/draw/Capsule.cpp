#include "platform/draw/Capsule.h"

#include <limits>
#include <utility>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

Capsule::Capsule(double ax, double ay, double bx, double by, double r)
    : m_ax(ax), m_ay(ay), m_bx(bx), m_by(by), m_r(r), m_dx(bx - ax), m_dy(by - ay),
      m_len2(m_dx * m_dx + m_dy * m_dy), m_r2(r * r) {
    if (m_len2 != 0.0) {
        m_rLen = r * std::sqrt(m_len2);
    }
}

bool Capsule::Columns(double py, double& lo, double& hi) const {
    lo = kInf;
    hi = -kInf;
    Ends(py, lo, hi);
    double bandLo = 0;
    double bandHi = 0;
    Band(py, bandLo, bandHi);
    if (bandLo <= bandHi) {
        lo = std::min(lo, bandLo);
        hi = std::max(hi, bandHi);
    }
    return lo <= hi;
}

void Capsule::Ends(double py, double& lo, double& hi) const {
    for (const auto& [ex, ey] : {std::pair{m_ax, m_ay}, std::pair{m_bx, m_by}}) {
        const double t = py - ey;
        if (t * t <= m_r2) {
            const double h = std::sqrt(m_r2 - t * t);
            lo = std::min(lo, ex - h);
            hi = std::max(hi, ex + h);
        }
    }
}

void Capsule::Band(double py, double& lo, double& hi) const {
    // Within r of the segment's line, between its ends.
    lo = -kInf;
    hi = kInf;
    const double c0 = m_dx * (py - m_ay) + m_dy * m_ax; // |c0 - dy x| <= r |d|
    if (m_dy == 0.0) {
        if (std::abs(c0) > m_rLen) {
            lo = kInf;
        }
    } else {
        double u = (c0 - m_rLen) / m_dy;
        double v = (c0 + m_rLen) / m_dy;
        if (u > v) {
            std::swap(u, v);
        }
        lo = std::max(lo, u);
        hi = std::min(hi, v);
    }
    const double p0 = m_dy * (py - m_ay) - m_dx * m_ax; // 0 <= dx x + p0 <= |d|^2
    if (m_dx == 0.0) {
        if (p0 < 0.0 || p0 > m_len2) {
            lo = kInf;
        }
    } else {
        double u = -p0 / m_dx;
        double v = (m_len2 - p0) / m_dx;
        if (u > v) {
            std::swap(u, v);
        }
        lo = std::max(lo, u);
        hi = std::min(hi, v);
    }
}

bool Capsule::Cut(double& ax, double& ay, double& bx, double& by, int width, int height,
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
    // Both ends inside (false for NaN): every q is >= 0 and no smaller than
    // its p, since rounding keeps the order of bx - ax <= maxX - ax and the
    // like; so every t below the loop's would leave t0 at 0 and t1 at 1,
    // and the ends are worked out from those as the loop would leave them.
    const auto inside = [&](double x, double y) {
        return minX <= x && x <= maxX && minY <= y && y <= maxY;
    };
    for (int k = inside(ax, ay) && inside(bx, by) ? 4 : 0; k < 4; ++k) {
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
