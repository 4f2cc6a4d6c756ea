// Throughput of LineTo into an 800 × 600 picture: a rebuild of a dense scene
// draws millions of one-pixel segments, most of them a few pixels long. And
// smooth polylines of wide pens with the steps of a dense scene at a device
// pixel ratio of 2, where each pixel is weighed.

#include "platform/draw/CBitmap.h"
#include "platform/draw/CDC.h"
#include "platform/draw/CPen.h"
#include "platform/draw/GdiConstants.h"
#include "platform/draw/PenShape.h"
#include "platform/draw/PixelBuffer.h"
#include "platform/draw/SmoothLines.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct Segment {
    CPoint from;
    CPoint to;
};

// Segments whose ends lie up to reach pixels apart along each axis, each
// starting where the one before ended, as along the polylines of a wireframe;
// with reach 0, segments between any two points. Far ones lie up to a picture
// away outside the picture.
std::vector<Segment> MakeSegments(int reach, bool far) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(far ? -kWidth : 0, far ? 2 * kWidth : kWidth - 1);
    std::uniform_int_distribution<int> y(far ? -kHeight : 0, far ? 2 * kHeight : kHeight - 1);
    std::uniform_int_distribution<int> step(-reach, reach);
    std::vector<Segment> segments(1 << 16);
    CPoint at(kWidth / 2, kHeight / 2);
    for (Segment& s : segments) {
        if (reach > 0) {
            s.from = at;
            s.to = CPoint(std::clamp(at.x + step(random), 0, kWidth - 1),
                          std::clamp(at.y + step(random), 0, kHeight - 1));
            at = s.to;
        } else {
            s.from = CPoint(x(random), y(random));
            s.to = CPoint(x(random), y(random));
        }
    }
    return segments;
}

void DrawSegments(benchmark::State& state, int penWidth, int reach, bool far) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    dc.SelectObject(&picture);
    CPen pen(PS_SOLID, penWidth, RGB(0, 0, 128));
    CPen* previous = dc.SelectObject(&pen);
    const std::vector<Segment> segments = MakeSegments(reach, far);
    for (auto _ : state) {
        for (const Segment& s : segments) {
            dc.MoveTo(s.from);
            dc.LineTo(s.to);
        }
        benchmark::ClobberMemory();
    }
    dc.SelectObject(previous);
    state.counters["segments/s"] = benchmark::Counter(static_cast<double>(state.iterations()) *
                                                          static_cast<double>(segments.size()),
                                                      benchmark::Counter::kIsRate);
}

// The typical segment of a wireframe: a few pixels long, inside the picture.
void BM_LineTo_OnePixel_Short(benchmark::State& state) {
    DrawSegments(state, 1, 6, false);
}
BENCHMARK(BM_LineTo_OnePixel_Short);

// Segments across the picture: the cost per pixel.
void BM_LineTo_OnePixel_Long(benchmark::State& state) {
    DrawSegments(state, 1, 0, false);
}
BENCHMARK(BM_LineTo_OnePixel_Long);

// Segments that start or end outside the picture and are clipped.
void BM_LineTo_OnePixel_Clipped(benchmark::State& state) {
    DrawSegments(state, 1, 0, true);
}
BENCHMARK(BM_LineTo_OnePixel_Clipped);

// The axes' pen: three pixels wide.
void BM_LineTo_Width3_Short(benchmark::State& state) {
    DrawSegments(state, 3, 6, false);
}
BENCHMARK(BM_LineTo_Width3_Short);

// A polyline of the segments of MakeSegments(reach), smooth, with the pen's
// table of short lines, as a rebuild draws it.
void DrawSmoothPolyline(benchmark::State& state, int penWidth, int reach) {
    PixelBuffer picture(kWidth, kHeight);
    const std::vector<Segment> segments = MakeSegments(reach, false);
    std::vector<CPoint> points;
    points.push_back(segments.front().from);
    for (const Segment& s : segments) {
        points.push_back(s.to);
    }
    const PenShape shape(penWidth, true);
    SmoothLines lines(RasterSurface(picture), penWidth, MakeRgb32(0, 0, 128), &shape);
    for (auto _ : state) {
        lines.Polyline(points.data(), static_cast<DWORD>(points.size()), 0, 0);
        benchmark::ClobberMemory();
    }
    state.counters["segments/s"] = benchmark::Counter(static_cast<double>(state.iterations()) *
                                                          static_cast<double>(segments.size()),
                                                      benchmark::Counter::kIsRate);
}

void BM_SmoothPolyline_Width2_Short(benchmark::State& state) {
    DrawSmoothPolyline(state, 2, 2);
}
BENCHMARK(BM_SmoothPolyline_Width2_Short);

void BM_SmoothPolyline_Width3_Short(benchmark::State& state) {
    DrawSmoothPolyline(state, 3, 2);
}
BENCHMARK(BM_SmoothPolyline_Width3_Short);

} // namespace
