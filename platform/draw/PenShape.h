#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CPoint.h"
#include "platform/draw/RasterSurface.h"
#include "platform/draw/SmoothPenTable.h"

#include "platform/draw/Rgb32.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// The pixels a pen paints for every short line, worked out once: most lines
// of a dense wireframe are a pixel or two long, and a table of the rows each
// one covers is much cheaper than their distances pixel by pixel, or than
// setting up a walk for a single step.
//
// The table is RasterSurface::WideLine's own output (RasterSurface::Line's for
// one-pixel pens, widths 0 and 1), drawn once for each line from the origin to
// (dx, dy), |dx| and |dy| up to kReach, into a scratch image. WideLine's pixels
// do not depend on where a line lies, as long as it is not cut at the image's
// edges: every bound it rounds is either exactly a whole pixel, and then
// worked out exactly, or farther from one than its rounding error could reach
// (for widths up to kMaxWidth and pictures of up to 2^20 pixels a side).
// Line's walk is integer arithmetic on the ends' differences, the same
// wherever the line lies when it is not cut. So a line with both ends inside
// the image gets from the table the very pixels the surface would give it.
// Made on one thread, read by any number.
class PenShape {
public:
    static constexpr int kReach = 6;
    static constexpr int kMaxWidth = 32;

    // width from 0 to kMaxWidth, or from 2 for a smooth shape; of any other
    // width the shape draws nothing and Draw always returns false. A smooth
    // shape holds the pixels that RasterSurface::SmoothWideLine weighs, those
    // within width / 2 + 1/2 of the line, for the same reasons the same
    // wherever the line lies. stride: that of the pictures Draw will mostly
    // draw into (RasterSurface::Stride), for which it writes each line's
    // pixels as a fixed run of stores; 0 for none.
    explicit PenShape(int width, bool smooth = false, std::ptrdiff_t stride = 0);

    int Width() const { return m_width; }
    bool IsSmooth() const { return m_smooth; }
    // Of a smooth shape, its lines' weights (empty for wide pens it leaves out).
    const SmoothPenTable& Table() const { return m_table; }

    // The line from (x0, y0) to (x1, y1) as surface.WideLine draws it with this
    // width: true when drawn, false when the line is not in the table (too
    // long, an end outside the image, or no table), and nothing is drawn.
    bool Draw(const RasterSurface& surface, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1, Rgb32 color) const;

    // Segments n = from, from + 1, .. of the polyline of points (segment n
    // joining points n and n + 1), each point moved by (ox, oy), as Draw draws
    // them, for as long as they are in the table and their pixels lie well
    // inside the surface's rows and columns; returns the first segment left
    // to the caller, or to when there is none. Nothing without a program for
    // the surface's stride.
    DWORD DrawRun(const RasterSurface& surface, const CPoint* points, DWORD from, DWORD to,
                  std::int64_t ox, std::int64_t oy, Rgb32 color) const;

    // Hands span(y, first, last) the pixels of the line in the surface's rows
    // and columns, as Draw paints them; false as for Draw.
    template <typename SpanFn>
    bool Visit(const RasterSurface& surface, std::int64_t x0, std::int64_t y0, std::int64_t x1,
               std::int64_t y1, SpanFn&& span) const {
        const std::int64_t dx = x1 - x0;
        const std::int64_t dy = y1 - y0;
        if (m_start.empty() || dx < -kReach || dx > kReach || dy < -kReach || dy > kReach) {
            return false;
        }
        const std::int64_t w = surface.Width();
        const std::int64_t h = surface.Height();
        if (x0 < 0 || x0 >= w || x1 < 0 || x1 >= w || y0 < 0 || y0 >= h || y1 < 0 || y1 >= h) {
            return false;
        }
        const auto k = static_cast<std::size_t>((dy + kReach) * kSide + dx + kReach);
        const std::int64_t top = surface.Top();
        const std::int64_t bottom = surface.Bottom();
        const Box& box = m_boxes[k];
        if (y0 + box.top >= top && y0 + box.bottom < bottom && x0 + box.left >= 0 &&
            x0 + box.right < w) {
            // Every span inside the surface's rows and columns, uncut.
            for (int s = m_start[k]; s < m_start[k + 1]; ++s) {
                const Span& at = m_spans[static_cast<std::size_t>(s)];
                span(y0 + at.row, x0 + at.first, x0 + at.last);
            }
            return true;
        }
        for (int s = m_start[k]; s < m_start[k + 1]; ++s) {
            const Span& at = m_spans[static_cast<std::size_t>(s)];
            const std::int64_t y = y0 + at.row;
            const std::int64_t first = std::max<std::int64_t>(x0 + at.first, 0);
            const std::int64_t last = std::min<std::int64_t>(x0 + at.last, w - 1);
            if (y >= top && y < bottom && first <= last) {
                span(y, first, last);
            }
        }
        return true;
    }

    // Stores a line's program makes at a time, of two pixels and of one; its
    // runs of them are padded with repeats to whole blocks.
    static constexpr int kPairBlock = 4;
    static constexpr int kSingleBlock = 1;

private:
    struct Span {
        int row; // from the line's first end
        int first;
        int last;
    };
    // The rows and columns a line's spans reach, from its first end.
    struct Box {
        int top = 0;
        int bottom = -1;
        int left = 0;
        int right = -1;
    };
    // A line's spans as stores into a picture of m_stride: byte offsets
    // from its first end's pixel, of two pixels at m_pairs[pairs ..] in
    // pairBlocks blocks and of one at m_singles[singles ..] in singleBlocks.
    struct Program {
        int pairs = 0;
        int pairBlocks = 0;
        int singles = 0;
        int singleBlocks = 0;
    };
    static constexpr int kSide = 2 * kReach + 1;

    // A line's stores from its first end's pixel at, the line being k.
    void Store(unsigned char* at, std::size_t k, Rgb32 color) const;
    // m_boxes from the spans.
    void MakeBoxes();
    // The spans of the lines from m_start's end on: Line's pixels, row by row.
    void AddWalkSpans(int dx, int dy, RasterSurface& scratch, int origin);
    // The programs of every line for stride, when their offsets fit.
    void MakePrograms(std::ptrdiff_t stride);
    // Draw where the line may be cut: span by span.
    bool DrawSpans(const RasterSurface& surface, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                   std::int64_t y1, Rgb32 color) const;

    int m_width = 0;
    bool m_smooth = false;
    // Spans of the line to (dx, dy) at m_start[k] .. m_start[k + 1] - 1,
    // k = (dy + kReach) * kSide + dx + kReach.
    std::vector<Span> m_spans;
    std::vector<int> m_start;
    // Of each line, k as above.
    std::vector<Box> m_boxes;
    // Of each line, k as above, when m_stride is not 0.
    std::vector<Program> m_programs;
    std::vector<std::int32_t> m_pairs;
    std::vector<std::int32_t> m_singles;
    std::ptrdiff_t m_stride = 0;
    // How far any line's pixels reach beyond the box of its ends, in rows or
    // columns.
    int m_beyond = 0;
    SmoothPenTable m_table;
};
