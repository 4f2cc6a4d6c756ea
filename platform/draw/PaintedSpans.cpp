/*
 * Finds how much of each target pixel a scaled picture's rectangle covers, then groups the covered
 * pieces for blending. Of takes the edges from Columns, has ColumnsOf split the width into at most
 * three stretches of equal coverage, and crosses those with each row. Runs depends on the order Of
 * emits, row by row and left to right, because it joins only neighbours in the list.
 */
#include "platform/draw/PaintedSpans.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

// The engine draws the rectangle as a thick line from the middle of its left
// side to the middle of its right, turns that horizontal line into a
// vertical one of the same extent, and covers columns and rows in 16.16
// fixed point. The steps below keep its order of operations: a reordered
// sum can move a coverage by one.

namespace {

using Fixed = std::int64_t;
constexpr Fixed kOne = 65536;
constexpr int kSpanBatch = 256; // the rasterizer's span buffer

// Cuts toward zero. The limits apply while the value is still a double, since converting one too
// large for the integer is undefined.
Fixed ToFixed(double value) {
    const double scaled = value * static_cast<double>(kOne);
    if (scaled > static_cast<double>(INT_MAX) * kOne) {
        return Fixed{INT_MAX} * kOne;
    }
    if (scaled < static_cast<double>(INT_MIN) * kOne) {
        return Fixed{INT_MIN} * kOne;
    }
    return static_cast<Fixed>(scaled);
}

// Within a 64th of a pixel, as the rasterizer compares.
bool SameSixtyFourth(double a, double b) {
    return static_cast<int>((b - a) * 64.) == 0;
}

bool FuzzyEqual(double a, double b) {
    return std::abs(a - b) * 1000000000000. <= std::min(std::abs(a), std::abs(b));
}

// The line's ends and its width relative to its length, clipped to the
// picture as the rasterizer clips them; false when nothing is left.
struct Line {
    double left;
    double right;
    double top;
    double bottom;
};

bool Columns(CSize from, CSize to, Line& line) {
    const double sx = static_cast<double>(to.cx) / from.cx;
    const double sy = static_cast<double>(to.cy) / from.cy;
    const double middle = sy * (from.cy * 0.5) + 0.0;
    const double startX = sx * 0.0 + 0.0;
    double endX = sx * from.cx + 0.0;
    // Thickness over length in target pixels: 4 x 2 scaled to 6 x 5 gives 5 / 6. Under equal
    // scales the source's own ratio is the same number.
    double width = FuzzyEqual(std::abs(sx), std::abs(sy))
                       ? static_cast<double>(from.cy) / from.cx
                       : std::abs((sy * from.cy) / (sx * from.cx));
    const double length0 = (startX - endX) * (startX - endX);
    if (endX > to.cx) {
        endX = to.cx;
    }
    const double length = (startX - endX) * (startX - endX);
    if (length == 0) {
        return false;
    }
    // Width is relative to length, so it grows by the factor the clip shortened the line, which
    // keeps the thickness.
    width *= std::sqrt(length0 / length);
    // Horizontal: the same extent as a vertical line through its middle.
    const double x = (startX + endX) * 0.5;
    const double halfLength = std::abs(endX - startX) * 0.5;
    const double halfHeight = width * halfLength;
    double top = middle - halfHeight;
    double bottom = middle + halfHeight;
    // Now length over thickness: for 6 x 5, 0.5 * 6/5 * 5 is a half width of 3 around x = 3, so
    // columns 0 to 6.
    width = 1 / width;
    const double halfWidth = 0.5 * width * (bottom - top);
    line.left = std::clamp(x - halfWidth, 0.0, static_cast<double>(to.cx));
    line.right = std::clamp(x + halfWidth, 0.0, static_cast<double>(to.cx));
    line.top = std::clamp(top, 0.0, static_cast<double>(to.cy));
    line.bottom = std::clamp(bottom, 0.0, static_cast<double>(to.cy));
    return !SameSixtyFourth(line.left, line.right) && !SameSixtyFourth(line.top, line.bottom);
}

struct Column {
    int x;
    int length;
    Fixed coverage; // times 255, in 16.16
};

int ColumnsOf(const Line& line, Column (&columns)[3]) {
    const int left = static_cast<int>(line.left);
    const int right = static_cast<int>(line.right);
    const Fixed leftWidth = Fixed{left + 1} * kOne - ToFixed(line.left);
    const Fixed rightWidth = ToFixed(line.right) - Fixed{right} * kOne;
    // Both edges in one column leave the overlap of the two parts: 2.25 and 2.75 give 49152 +
    // 49152 - 65536 = 32768, half a pixel.
    if (left == right) {
        columns[0] = {left, 1,
                      (leftWidth == kOne ? rightWidth : rightWidth + leftWidth - kOne) * 255};
        return 1;
    }
    int count = 1;
    columns[0] = {left, 1, leftWidth * 255};
    // A left edge on a pixel boundary covers its column whole, so that column and the interior
    // become one stretch.
    if (leftWidth == kOne) {
        columns[0].length = right - left;
    } else if (right - left > 1) {
        columns[count++] = {left + 1, right - left - 1, Fixed{255} * kOne};
    }
    if (rightWidth != 0) {
        columns[count++] = {right, 1, rightWidth * 255};
    }
    return count;
}

} // namespace

std::vector<PaintedSpans::Span> PaintedSpans::Of(CSize from, CSize to) {
    std::vector<Span> spans;
    Line line{};
    if (from.cx < 1 || from.cy < 1 || to.cx < 1 || to.cy < 1 || !Columns(from, to, line)) {
        return spans;
    }
    Column columns[3];
    const int count = ColumnsOf(line, columns);
    const Fixed top = ToFixed(line.top);
    const Fixed bottom = ToFixed(line.bottom);
    const Fixed last = Fixed{static_cast<int>(line.bottom)} * kOne;
    for (Fixed row = Fixed{static_cast<int>(line.top)} * kOne; row <= last; row += kOne) {
        const Fixed height = std::min(row + kOne, bottom) - std::max(row, top);
        const int y = static_cast<int>(row >> 16);
        // With bottom equal to to.cy the loop still reaches row to.cy, one past the target.
        if (y > to.cy - 1) {
            break;
        }
        for (int i = 0; i < count; ++i) {
            // The product has 32 fraction bits and is cut, not rounded: half a row of a
            // half-covered column is 63.75, stored as 63.
            const int coverage = static_cast<int>(((height * columns[i].coverage) >> 16) >> 16);
            if (coverage != 0 && columns[i].length != 0) {
                spans.push_back({columns[i].x, columns[i].length, y, coverage});
            }
        }
    }
    return spans;
}

std::vector<PaintedSpans::Run> PaintedSpans::Runs(const std::vector<Span>& spans) {
    std::vector<Run> runs;
    const int total = static_cast<int>(spans.size());
    for (int batch = 0; batch < total; batch += kSpanBatch) {
        const int count = std::min(kSpanBatch, total - batch);
        // About 64 spans a part, each taking its share of what is left: 230 spans make 57, 57, 58
        // and 58.
        const int parts = std::max((count + 32) / 64, 1);
        int start = 0;
        for (int part = 0; part < parts; ++part) {
            const int length = (count - start) / (parts - part);
            const int end = batch + start + length;
            for (int c = batch + start; c < end;) {
                const int y = spans[c].y;
                int x = spans[c].x;
                int right = x + spans[c].length;
                int next = c + 1;
                while (next < end && spans[next].y == y && spans[next].x == right) {
                    right += spans[next++].length;
                }
                // Cuts the joined stretch at kLongestRun: 5000 pixels give 2048, 2048 and 904. A
                // span across a cut belongs to both pieces, so span passes only those ending by x.
                // Every piece keeps next as its end and may list spans that start beyond it, so
                // users must clip spans to the run, as PaintedScale::Scaled does.
                for (int span = c; x < right;) {
                    const int piece = std::min(kLongestRun, right - x);
                    runs.push_back({x, y, piece, span, next});
                    x += piece;
                    while (span < next && spans[span].x + spans[span].length <= x) {
                        ++span;
                    }
                }
                c = next;
            }
            start += length;
        }
    }
    return runs;
}
