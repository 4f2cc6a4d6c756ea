// A file manager's thumbnail of a picture with alpha: the example's 640 × 480
// picture without its background (alpha 0 or 255, lines opaque) fitted into
// 480 and 320, which Qt paints, and into 256, which it smooth-scales; ours
// against Qt's own QImage::scaled of the same picture.

#include "platform/draw/PixelBuffer.h"
#include "platform/draw/QtPixels.h"
#include "platform/draw/ThumbnailFit.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Lines of a few pixels' width on nothing, as a wireframe's picture without
// its background is.
PixelBuffer LinesOnNothing() {
    PixelBuffer picture(640, 480);
    picture.Fill(0);
    picture.SetAlpha(true);
    std::mt19937 random(11);
    for (int line = 0; line < 400; ++line) {
        int x = static_cast<int>(random() % 640);
        int y = static_cast<int>(random() % 480);
        const int dx = static_cast<int>(random() % 3) - 1;
        const int dy = dx == 0 ? 1 : static_cast<int>(random() % 3) - 1;
        for (int step = 0; step < 80 && x >= 0 && x < 640 && y >= 0 && y < 480; ++step) {
            picture.SetPixel(x, y, 0xFF202020u);
            x += dx;
            y += dy;
        }
    }
    return picture;
}

void BM_OurThumbnail(benchmark::State& state) {
    const PixelBuffer picture = LinesOnNothing();
    const int box = static_cast<int>(state.range(0));
    for (auto _ : state) {
        PixelBuffer thumbnail = ThumbnailFit::Fit(picture, box);
        benchmark::DoNotOptimize(thumbnail.Bits());
    }
}
BENCHMARK(BM_OurThumbnail)->Arg(480)->Arg(320)->Arg(256)->Unit(benchmark::kMillisecond);

void BM_QtsThumbnail(benchmark::State& state) {
    const PixelBuffer picture = LinesOnNothing();
    const int box = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QImage thumbnail = QtPixels::Image(picture).scaled(box, box, Qt::KeepAspectRatio,
                                                           Qt::SmoothTransformation);
        benchmark::DoNotOptimize(thumbnail.constBits());
    }
}
BENCHMARK(BM_QtsThumbnail)->Arg(480)->Arg(320)->Arg(256)->Unit(benchmark::kMillisecond);

} // namespace
