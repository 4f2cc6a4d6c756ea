#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CPoint.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Pixel lines as a polyline-drawing call takes them: the points of every
// polyline one after another, and how many each has. A polyline of points p0,
// p1, p2 draws as MoveTo(p0), LineTo(p1), LineTo(p2): the same pixels as the
// separate lines p0-p1 and p1-p2, each drawn with a move and a line.
//
// Beside them, the rows each run of up to kRunSegments segments of a polyline
// reaches, so that whoever draws only a band of rows can pass over the runs
// that lie elsewhere without looking at their points.
class PixelPolylines {
public:
    static constexpr DWORD kRunSegments = 16;

    // Segments from .. to - 1 of polyline (segment n joins its points n and
    // n + 1), whose points lie on the rows top .. bottom.
    struct Run {
        int polyline;
        DWORD from;
        DWORD to;
        int top;
        int bottom;
    };

    void Clear() {
        m_points.clear();
        m_counts.clear();
        m_runs.clear();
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

    // The lines p[0]-p[1], p[1]-p[2] .. p[n - 2]-p[n - 1], as AddLine adds
    // them one after another.
    void AddPath(const CPoint* p, std::size_t n) {
        std::size_t k = 0;
        while (k + 1 < n && p[k] == p[k + 1]) {
            ++k;
        }
        if (k + 1 >= n) {
            return;
        }
        AddLine(p[k], p[k + 1]);
        // Every line after it starts where the last one painted ended: it
        // continues the polyline, or paints nothing and is left out. Every
        // point is written; only those that differ from the one before stay.
        k += 2;
        const std::size_t old = m_points.size();
        m_points.resize(old + (n - k));
        // A point's two coordinates as one word: equal words, equal points,
        // compared without a branch (one that the dense scenes' runs of
        // repeated pixels would mispredict).
        CPoint* const out = m_points.data() + old;
        std::uint64_t last = Word(p[k - 1]);
        std::size_t added = 0;
        for (; k < n; ++k) {
            const CPoint at = p[k];
            const std::uint64_t word = Word(at);
            out[added] = at;
            added += static_cast<std::size_t>(word != last);
            last = word;
        }
        m_points.resize(old + added);
        m_counts.back() += static_cast<DWORD>(added);
    }

    // Works out the runs (GetRuns) of the lines added so far, in one pass
    // over their points, after the last AddLine.
    void IndexRuns() {
        m_runs.clear();
        const CPoint* points = m_points.data();
        for (std::size_t k = 0; k < m_counts.size(); ++k) {
            const DWORD segments = m_counts[k] - 1;
            for (DWORD from = 0; from < segments; from += kRunSegments) {
                const DWORD to = std::min(from + kRunSegments, segments);
                int top = points[from].y;
                int bottom = top;
                for (DWORD n = from + 1; n <= to; ++n) {
                    top = std::min(top, points[n].y);
                    bottom = std::max(bottom, points[n].y);
                }
                m_runs.push_back({static_cast<int>(k), from, to, top, bottom});
            }
            points += m_counts[k];
        }
    }

    bool IsEmpty() const { return m_counts.empty(); }
    const std::vector<CPoint>& GetPoints() const { return m_points; }
    const std::vector<DWORD>& GetCounts() const { return m_counts; }
    // In order: polyline by polyline, each polyline's runs one after another;
    // as IndexRuns last made them.
    const std::vector<Run>& GetRuns() const { return m_runs; }

private:
    static std::uint64_t Word(const CPoint& p) {
        static_assert(sizeof(CPoint) == sizeof(std::uint64_t));
        std::uint64_t word = 0;
        std::memcpy(&word, &p, sizeof word);
        return word;
    }

    std::vector<CPoint> m_points;
    std::vector<DWORD> m_counts;
    std::vector<Run> m_runs;
};
