#pragma once

#include "platform/draw/RasterSurface.h"
#include "platform/draw/Rgb32.h"

#include <cstdint>
#include <limits>
#include <vector>

// The weights of a smooth wide pen's short lines and their pixels' distances,
// worked out once for every line from the origin to (dx, dy), |dx| and |dy|
// up to kReach, so that a dense polyline's pixels are weighed without a
// distance per pixel and per neighbour.
//
// Why the table gives SmoothWeigher's very pixels: a line and its neighbours
// have whole or half-pixel ends of at most kCoordinates in size, so every
// distance squared SmoothWeigher works out is within 1e-9 of the true one
// (only the point nearest on the line is rounded, to the ulp of its
// coordinates), and the table's, worked out near the origin, within 1e-13.
// The true values are n / (4 |d|^2) for whole n, and:
// - a weight's rounding steps lie at odd^2 / 2^18, never at such a value
//   and never nearer to one than 1 / (2^18 * 72): the weight is the same;
// - two distances of lines of up to kReach a side are equal or at least
//   1 / (4 * 72 * 72) apart; where the table finds them nearer than kTie,
//   they are equal and their rounding decides: such a pixel is handed back,
//   to be decided by the distances SmoothWeigher works out;
// - but where both lines are nearest to the pixel at their common end: there
//   both distances are that of the end, to the last bit, and the pixel is
//   the later segment's.
// Made on one thread, read by any number.
class SmoothPenTable {
public:
    static constexpr int kReach = 6;
    static constexpr int kMaxWidth = 8;
    static constexpr std::int64_t kCoordinates = std::int64_t{1} << 16;

    // The spans of a line's pixels from its first end, as PenShape holds them.
    struct Run {
        int row;
        int first;
        int last;
    };

    SmoothPenTable() = default;
    // runs[start[k]] .. runs[start[k + 1] - 1] are the pixels SmoothWideLine
    // visits of the line k = (dy + kReach) * (2 kReach + 1) + dx + kReach.
    // Empty (Weigh always -1) for widths outside 2 .. kMaxWidth.
    SmoothPenTable(int width, const std::vector<Run>& runs, const std::vector<int>& start);

    // A pixel at equal distances from the line and a neighbour, whose
    // distances as SmoothWeigher works them out decide whose it is; its
    // weight is the table's. No line has more than kMaxTies.
    struct Tie {
        std::int64_t y;
        std::int64_t x;
        int weight;
        bool before; // even with the segment before, or else
        bool after;  // with the one after, or with both
    };
    static constexpr int kMaxTies = 256;

    // Weighs line (of positive length) into surface's rows as
    // SmoothWideLine weighs it with these neighbours (null or of positive
    // length, joined to it), but for the pixels it puts in ties; how many.
    // -1, and nothing drawn, for a line the table does not hold.
    int Weigh(const RasterSurface& surface, const RasterSurface::Segment& line,
              const RasterSurface::Segment* before, const RasterSurface::Segment* after,
              Rgb32 color, Tie* ties) const;

private:
    static constexpr int kSide = 2 * kReach + 1;
    static constexpr double kTie = 1e-6;
    static constexpr double kInfinity = std::numeric_limits<double>::infinity();
    static constexpr std::size_t kFar = ~std::size_t{0};
    // Whether a pixel's nearest point on a line is, as SegmentReach finds it,
    // its first end or its last, exactly: the point is the end to the last bit.
    static constexpr std::uint8_t kAtStart = 1;
    static constexpr std::uint8_t kAtEnd = 2;

    // A pixel of a line with a weight above 0, from its first end.
    struct Pixel {
        double d2;
        int row;
        int col;
        int weight;
        std::uint8_t ends;
    };
    struct Box {
        int top = 0;
        int bottom = -1;
        int left = 0;
        int right = -1;
    };

    // What a neighbour makes of a pixel of the line.
    enum class Verdict : std::uint8_t { kept, taken, even };
    // Of lines of up to kMaskReach a side and at most 64 pixels, bit n for
    // their pixel n: those a neighbour takes, those even with it.
    struct Masks {
        std::uint64_t taken = 0;
        std::uint64_t even = 0;
    };
    static constexpr int kMaskReach = 2;
    static constexpr int kMasks = (2 * kMaskReach + 1) * (2 * kMaskReach + 1);
    static constexpr int kNoNeighbour = -2;

    // The verdict on p of the neighbour k before (or after) the line, the pixel
    // at (ox, oy) from the neighbour's first end.
    Verdict Judge(const Pixel& p, std::size_t neighbour, std::int64_t ox, std::int64_t oy,
                  bool before) const;
    // Weigh for a line and neighbours with masks (or none: kNoNeighbour).
    int WeighMasked(const RasterSurface& surface, const RasterSurface::Segment& line, int self,
                    int before, int after, bool whole, Rgb32 color, Tie* ties) const;
    // The bits of line k's pixels inside the surface's rows and columns.
    std::uint64_t Inside(const RasterSurface& surface, const RasterSurface::Segment& line,
                         std::size_t k) const;
    // The grid, pixels and box of the line to (dx, dy), its pixels last.
    void AddLine(int dx, int dy, const std::vector<Run>& runs, const std::vector<int>& start);
    void MakeMasks();
    bool Holds(const RasterSurface& surface, const RasterSurface::Segment& line,
               const RasterSurface::Segment* before, const RasterSurface::Segment* after) const;
    static std::size_t Index(std::int64_t dx, std::int64_t dy) {
        return static_cast<std::size_t>((dy + kReach) * kSide + dx + kReach);
    }
    const double* Grid(std::size_t k) const {
        return m_grid.data() + k * static_cast<std::size_t>(m_gridSide * m_gridSide);
    }
    const std::uint8_t* Ends(std::size_t k) const {
        return m_ends.data() + k * static_cast<std::size_t>(m_gridSide * m_gridSide);
    }
    // The grid's cell of the pixel (ox, oy) from a line's first end; kFar
    // beyond it, farther than any pixel the line's neighbours weigh.
    std::size_t Cell(std::int64_t ox, std::int64_t oy) const {
        if (ox < -m_gridReach || ox > m_gridReach || oy < -m_gridReach || oy > m_gridReach) {
            return kFar;
        }
        return static_cast<std::size_t>((oy + m_gridReach) * m_gridSide + ox + m_gridReach);
    }

    int m_width = 0;
    std::int64_t m_gridReach = 0;
    std::int64_t m_gridSide = 0;
    std::vector<Pixel> m_pixels;
    std::vector<int> m_start;
    std::vector<Box> m_boxes;
    // Of each line k, m_gridSide^2 distances squared, row by row, and their
    // pixels' kAtStart and kAtEnd.
    std::vector<double> m_grid;
    std::vector<std::uint8_t> m_ends;
    // Of each line k, the number of its masks, or -1; of each, all its pixels.
    std::vector<int> m_mask;
    std::vector<std::uint64_t> m_all;
    // Of the neighbour before b and the line s at b * kMasks + s; of the
    // line s and the neighbour after a at s * kMasks + a.
    std::vector<Masks> m_before;
    std::vector<Masks> m_after;
};
