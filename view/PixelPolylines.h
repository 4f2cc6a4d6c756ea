#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CPoint.h"

#include <vector>

// Pixel lines as a polyline-drawing call takes them: the points of every
// polyline one after another, and how many each has. A polyline of points p0,
// p1, p2 draws as MoveTo(p0), LineTo(p1), LineTo(p2): the same pixels as the
// separate lines p0-p1 and p1-p2, each drawn with a move and a line.
class PixelPolylines {
public:
    void Clear() {
        m_points.clear();
        m_counts.clear();
    }

    // The line from p to q, as MoveTo(p), LineTo(q) draws it. It continues the
    // last polyline when that ends at p; a line from a pixel to itself paints
    // nothing with any pen and is left out.
    void AddLine(CPoint p, CPoint q) {
        if (p == q) {
            return;
        }
        if (m_counts.empty() || !(m_points.back() == p)) {
            m_points.push_back(p);
            m_counts.push_back(1);
        }
        m_points.push_back(q);
        ++m_counts.back();
    }

    bool IsEmpty() const { return m_counts.empty(); }
    const std::vector<CPoint>& GetPoints() const { return m_points; }
    const std::vector<DWORD>& GetCounts() const { return m_counts; }

private:
    std::vector<CPoint> m_points;
    std::vector<DWORD> m_counts;
};
