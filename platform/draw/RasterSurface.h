#pragma once

#include "platform/draw/PixelBuffer.h"
#include "platform/draw/Rgb32.h"
#include "platform/draw/SegmentReach.h"

#include <cstddef>
#include <cstdint>

// The pixel work of the drawing contexts, straight on the rows of a picture
// (PixelBuffer). Coordinates are device pixels in 64 bits, so a 32-bit
// logical coordinate moved by a 32-bit origin never overflows; everything is
// clipped to the image before a single pixel is touched, and the work of a
// call is bounded by the part of it that falls inside the image.
//
// A surface may be given a band of rows (the constructor from another
// surface): it then writes only into those rows, and every pixel of them gets
// exactly what drawing on the whole surface gives it, since the lines are
// placed and cut against the whole image and only the writes are left out.
// Surfaces of rows that do not overlap may draw into one image on several
// threads at once, and between them make the picture of one.
class PenShape;

class RasterSurface {
public:
    // image must be a non-null picture; it draws into its pixels, which every
    // copy of image shares.
    explicit RasterSurface(PixelBuffer& image);
    // The rows top .. bottom - 1 of whole, as far as they lie in it. Reads
    // nothing of the image, so it may be made on any thread.
    RasterSurface(const RasterSurface& whole, std::int64_t top, std::int64_t bottom);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The band of rows drawn into: Top() .. Bottom() - 1.
    int Top() const { return m_top; }
    int Bottom() const { return m_bottom; }

    // Columns first .. last of row y, as far as they lie in the surface.
    void FillSpan(std::int64_t y, std::int64_t first, std::int64_t last, Rgb32 color) const;

    // Columns left .. right - 1 of rows top .. bottom - 1.
    void FillRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                  Rgb32 color);

    // A one-pixel line from (x0, y0) up to, not including, (x1, y1).
    // Along the longer axis (x when both are equal) every pixel gets one pixel
    // of the other axis: the one nearest the exact line, the larger coordinate
    // where the line passes midway. The pixels of a line and of its reverse
    // differ only at the two ends.
    void Line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, Rgb32 color);

    // The same line antialiased: at every step along the longer axis, the
    // pixel Line paints gets color by 1 - |o| over what is there, and its
    // neighbour across the line on the side of the exact line by |o|, where o
    // (|o| <= 1/2) is how far the exact line passes from that pixel's centre.
    // So the pixels of Line are kept, in their full colour where the line runs
    // through their centres, and the only other pixels touched are their
    // neighbours, by at most half. The end pixel is left out, so that the
    // lines of a polyline blend their common pixels once.
    void SmoothLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                    Rgb32 color);

    // A line of the given width (2 or more): every pixel whose centre lies within
    // width / 2 of the segment, so the ends are rounded and the end point is
    // painted. Odd widths are centred on the pixels of the segment; even widths
    // on the corner above and left of them, so a horizontal line of width w
    // covers w rows: y - w / 2 .. y + w / 2 - 1. A segment of length 0 paints
    // nothing, as a one-pixel line does.
    void WideLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int width,
                  Rgb32 color);

    // A segment from (x0, y0) to (x1, y1).
    struct Segment {
        std::int64_t x0, y0, x1, y1;
    };
    // The same wide line antialiased: every pixel whose centre lies within
    // width / 2 + 1/2 of the centre line gets color by width / 2 + 1/2 - d
    // (at most 1) over what is there, d the distance of its centre from it,
    // so that the pixels of WideLine get at least half and those within
    // width / 2 - 1/2 all of it. In a polyline, before and after are the
    // segments on either side: a pixel nearer to one of them is left to it
    // (at equal distances, to the later one), so that each pixel of a joint
    // is blended once, by the segment nearest to it.
    // shape, when given, is the smooth PenShape of width: the pixels it visits
    // come from its table when the line is in it.
    void SmoothWideLine(const Segment& line, int width, Rgb32 color,
                        const Segment* before = nullptr, const Segment* after = nullptr,
                        const PenShape* shape = nullptr);
    // A segment of positive length with its reach: the SegmentReach of its
    // ends moved by PenOffset(width).
    struct ReachedSegment {
        Segment segment;
        SegmentReach reach;
    };
    static ReachedSegment Reached(const Segment& s, int width);
    // The same, the neighbours null or of positive length, for a polyline
    // that works out each segment's reach once.
    void SmoothWideLine(const ReachedSegment& line, int width, Rgb32 color,
                        const ReachedSegment* before, const ReachedSegment* after,
                        const PenShape* shape);

    // Copies the w × h pixels at (sx, sy) of source to (x, y) here, as much of
    // it as lies inside both images. source may be this surface's own image.
    void Blit(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
              const PixelBuffer& source, std::int64_t sx, std::int64_t sy);

    // Row y's pixels, y from Top() to Bottom() - 1.
    Rgb32* Row(std::int64_t y) const {
        return reinterpret_cast<Rgb32*>(m_bits + static_cast<std::ptrdiff_t>(y) * m_stride);
    }
    unsigned char* Bits() const { return m_bits; }
    std::ptrdiff_t Stride() const { return m_stride; }

    // A pen's centre line: odd widths on the pixels' centres, even ones on
    // the corner above and left of them.
    static double PenOffset(int width) { return width % 2 == 0 ? -0.5 : 0.0; }

private:
    void Span(std::int64_t y, std::int64_t x0, std::int64_t x1, Rgb32 color);

    unsigned char* m_bits = nullptr;
    std::ptrdiff_t m_stride = 0;
    int m_width = 0;
    int m_height = 0;
    int m_top = 0;
    int m_bottom = 0;
};
