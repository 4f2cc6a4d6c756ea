// The view's picture rebuild (OnDraw with an out-of-date picture) for the
// example scene and for the dense scene of three superquadrics of
// M = P = 200, s = 4, in segments per second; and one paint of a valid picture,
// which is only a copy.

#include "platform/core/CArchive.h"
#include "platform/draw/CPaintDC.h"
#include "scene/COskeltDoc.h"
#include "view/COskeltView.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

const char* const kThreeSpheres = "640 480\n0.01 0.5\n"
                                  "1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n";
const char* const kDense = "800 600\n0.01 0.5\n"
                           "1 1 1 1 1 200 200 4\n0.5 2 1 1 1 200 200 4\n2 0.3 1 1 1 200 200 4\n";

// The view's widget needs an application; it is never shown.
void EnsureApplication() {
    static std::unique_ptr<QApplication> app;
    if (!app) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "oskelt_bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
}

std::int64_t SegmentsOf(const COskeltDoc& doc) {
    std::int64_t n = 0;
    for (int i = 0; i < doc.GetWireframeCount(); ++i) {
        const Wireframe* w = doc.GetWireframe(i);
        for (int j = 0; j < w->GetPolylineCount(); ++j) {
            n += w->GetPointCount(j) > 1 ? w->GetPointCount(j) - 1 : 0;
        }
    }
    return n;
}

struct ApplicationFirst {
    ApplicationFirst() { EnsureApplication(); }
};

struct Scene {
    explicit Scene(const char* text) {
        const std::string bytes(text);
        CArchive ar(bytes, CArchive::load);
        doc.Serialize(ar);
        view.SetDocument(&doc);
        view.OnInitialUpdate();
        const CSize size = doc.GetPictureSize();
        window = QImage(size.cx, size.cy, QImage::Format_RGB32);
    }

    void Paint() {
        CPaintDC dc(window);
        view.OnDraw(&dc);
    }

    ApplicationFirst application;
    COskeltDoc doc;
    COskeltView view;
    QImage window;
};

void Rebuild(benchmark::State& state, const char* text) {
    Scene scene(text);
    for (auto _ : state) {
        scene.view.InvalidatePicture();
        scene.Paint();
    }
    const std::int64_t segments = SegmentsOf(scene.doc);
    state.SetItemsProcessed(state.iterations() * segments);
    state.counters["segments"] = static_cast<double>(segments);
}

void BM_RebuildThreeSpheres(benchmark::State& state) {
    Rebuild(state, kThreeSpheres);
}
BENCHMARK(BM_RebuildThreeSpheres)->Unit(benchmark::kMicrosecond);

void BM_RebuildDenseScene(benchmark::State& state) {
    Rebuild(state, kDense);
}
BENCHMARK(BM_RebuildDenseScene)->Unit(benchmark::kMillisecond);

void BM_PaintValidPicture(benchmark::State& state) {
    Scene scene(kDense);
    scene.Paint();
    for (auto _ : state) {
        scene.Paint();
    }
    state.SetBytesProcessed(state.iterations() * scene.window.sizeInBytes());
}
BENCHMARK(BM_PaintValidPicture)->Unit(benchmark::kMicrosecond);

} // namespace
