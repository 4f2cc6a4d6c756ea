#include "platform/draw/SmoothLines.h"

#include "platform/draw/RasterSurface.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPointF>

#include <algorithm>
#include <vector>

namespace {

constexpr double kCutMargin = 4096;

} // namespace

struct SmoothLines::Pending {
    std::vector<QPointF> points;
};

SmoothLines::SmoothLines(QImage& image, int width, QRgb color)
    : m_image(image), m_width(width), m_color(color) {}

SmoothLines::~SmoothLines() {
    Flush();
}

void SmoothLines::Polyline(const CPoint* points, DWORD count, std::int64_t ox, std::int64_t oy) {
    if (m_width <= 1) {
        RasterSurface surface(m_image);
        for (DWORD n = 1; n < count; ++n) {
            surface.SmoothLine(ox + points[n - 1].x, oy + points[n - 1].y, ox + points[n].x,
                               oy + points[n].y, m_color);
        }
        return;
    }
    for (DWORD n = 1; n < count; ++n) {
        const CPoint& p = points[n - 1];
        const CPoint& q = points[n];
        if (p == q) {
            // Paints nothing, as with the crisp pen.
            continue;
        }
        Stroke(static_cast<double>(ox + p.x), static_cast<double>(oy + p.y),
               static_cast<double>(ox + q.x), static_cast<double>(oy + q.y));
    }
    Flush();
}

void SmoothLines::Stroke(double ax, double ay, double bx, double by) {
    // Cut far beyond the image: a pixel of the image is never near the part
    // cut away, and a line that comes anywhere near the image is stroked
    // whole, so that its pixels do not depend on where it was cut (QPainter
    // rounds the ends it is given). Far ends never reach QPainter's
    // fixed-point coordinates.
    const double margin = m_width * 0.5 + kCutMargin;
    const double minX = -margin;
    const double minY = -margin;
    const double maxX = m_image.width() - 1 + margin;
    const double maxY = m_image.height() - 1 + margin;
    const double dx = bx - ax;
    const double dy = by - ay;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - minX, maxX - ax, ay - minY, maxY - ay};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0) {
                Flush();
                return;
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
        Flush();
        return;
    }
    // QPainter's pixel centres lie at +0.5; an even width's centre line lies
    // on the corner above and left of the pixels, as the crisp pen's does.
    const double shift = m_width % 2 == 0 ? 0.0 : 0.5;
    const QPointF from(ax + t0 * dx + shift, ay + t0 * dy + shift);
    const QPointF to(ax + t1 * dx + shift, ay + t1 * dy + shift);
    if (m_pending == nullptr) {
        m_pending = std::make_unique<Pending>();
    }
    std::vector<QPointF>& line = m_pending->points;
    // A piece that was not cut at its start continues the one before.
    if (line.empty() || t0 > 0.0 || line.back() != from) {
        Flush();
        line.push_back(from);
    }
    line.push_back(to);
    if (t1 < 1.0) {
        Flush();
    }
}

void SmoothLines::Flush() {
    if (m_pending == nullptr || m_pending->points.empty()) {
        return;
    }
    std::vector<QPointF>& line = m_pending->points;
    if (line.size() >= 2) {
        if (m_painter == nullptr) {
            m_painter = std::make_unique<QPainter>(&m_image);
            m_painter->setRenderHint(QPainter::Antialiasing);
            m_painter->setPen(
                QPen(QColor(m_color), m_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
        m_painter->drawPolyline(line.data(), static_cast<int>(line.size()));
    }
    line.clear();
}
