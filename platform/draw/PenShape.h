#pragma once

#include "platform/draw/RasterSurface.h"

#include <QRgb>

#include <cstdint>
#include <vector>

// The pixels a wide pen paints for every short line, worked out once: most
// lines of a dense wireframe are a pixel or two long, and a table of the rows
// each one covers is much cheaper than their distances pixel by pixel.
//
// The table is RasterSurface::WideLine's own output, drawn once for each line
// from the origin to (dx, dy), |dx| and |dy| up to kReach, into a scratch
// image. WideLine's pixels do not depend on where a line lies, as long as it
// is not cut at the image's edges: every bound it rounds is either exactly a
// whole pixel, and then worked out exactly, or farther from one than its
// rounding error could reach (for widths up to kMaxWidth and pictures of up
// to 2^20 pixels a side). So a line with both ends inside the image gets from
// the table the very pixels WideLine would give it. Made on one thread, read
// by any number.
class PenShape {
public:
    static constexpr int kReach = 6;
    static constexpr int kMaxWidth = 32;

    // width from 2 to kMaxWidth; of any other width the shape draws nothing
    // and Draw always returns false.
    explicit PenShape(int width);

    int Width() const { return m_width; }

    // The line from (x0, y0) to (x1, y1) as surface.WideLine draws it with this
    // width: true when drawn, false when the line is not in the table (too
    // long, an end outside the image, or no table), and nothing is drawn.
    bool Draw(const RasterSurface& surface, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1, QRgb color) const;

private:
    struct Span {
        int row; // from the line's first end
        int first;
        int last;
    };
    static constexpr int kSide = 2 * kReach + 1;

    int m_width = 0;
    // Spans of the line to (dx, dy) at m_start[k] .. m_start[k + 1] - 1,
    // k = (dy + kReach) * kSide + dx + kReach.
    std::vector<Span> m_spans;
    std::vector<int> m_start;
};
