#pragma once

#include "platform/core/CSize.h"

#include <vector>

// Where Qt's raster engine paints a picture it scales by drawing it (a
// QPainter on a cleared image of the new size, antialiased, the picture
// drawn at the origin under the scale): the spans its antialiased
// rasterizer gives for the picture's rectangle, each a piece of a row with
// one coverage, in the order it gives them, and the runs its blender makes
// of them. Every position is computed as the engine computes it, in the
// same double-precision steps, because the last bit of a coverage and the
// place a run starts both reach the pixels.
class PaintedSpans {
public:
    struct Span {
        int x;
        int length;
        int y;
        int coverage; // 1 .. 255, 255 for a pixel covered whole
    };
    // The blender's buffer: it fetches, mixes and stores no more pixels at once.
    static constexpr int kLongestRun = 2048;

    // Adjacent spans of one row that the blender fetches, mixes and stores
    // as one: spans [firstSpan, endSpan), no longer than kLongestRun.
    struct Run {
        int x;
        int y;
        int length;
        int firstSpan;
        int endSpan;
    };

    // The spans for a picture of size from painted at size to (both sides 1
    // or more); none when the engine would paint nothing.
    static std::vector<Span> Of(CSize from, CSize to);
    // The runs the blender makes of spans: it is handed them in batches as
    // the rasterizer fills its buffer, cuts each batch in parts for its
    // threads, and joins adjacent spans only within a part.
    static std::vector<Run> Runs(const std::vector<Span>& spans);
};
