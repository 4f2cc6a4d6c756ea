// The view's picture rebuild (OnDraw with an out-of-date picture) for the
// example scene and for the dense scene of three superquadrics of
// M = P = 200, s = 4 (958,815 segments, 800 x 600), on 1 and 2 threads and on
// as many as the process may use (the argument 0); in wall time, since the
// work is spread over threads. The dense scene also with smooth lines, and
// at a device pixel ratio of 2 (1600 x 1200, pens twice as wide) crisp and
// smooth. The straightforward rebuild (each point from
// GetPoint, each segment through DrawSegment, one thread) is measured beside
// it; one paint of a valid picture, which is only a copy; and the writing of
// the dense scene's picture as SVG.
//
// Run under taskset to give the process 1 or 2 cores:
//     taskset -c 0,1 build/bench/oskelt_bench --benchmark_filter=Rebuild

#include "math/Translation.h"
#include "math/Vector4.h"
#include "platform/core/CArchive.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/CPaintDC.h"
#include "platform/draw/CPen.h"
#include "platform/draw/CSvgDC.h"
#include "platform/draw/GdiConstants.h"
#include "platform/draw/QtPixels.h"
#include "scene/COskeltDoc.h"
#include "view/COskeltView.h"
#include "view/HiddenLineMode.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

const char* const kThreeSpheres = "640 480\n0.01 0.5\n"
                                  "1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n";
const char* const kDense = "800 600\n0.01 0.5\n"
                           "1 1 1 1 1 200 200 4\n0.5 2 1 1 1 200 200 4\n2 0.3 1 1 1 200 200 4\n";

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

struct Scene {
    explicit Scene(const char* text, double scale = 1, bool smooth = false,
                   CPoint turn = CPoint(3, 1)) {
        const std::string bytes(text);
        CArchive ar(bytes, CArchive::load);
        doc.Serialize(ar);
        view.SetDocument(&doc);
        view.SetScale(scale);
        view.SetSmoothLines(smooth);
        view.OnInitialUpdate();
        // One drag step, as the goal is stated for.
        view.OnLButtonDown(MK_LBUTTON, CPoint(0, 0));
        view.OnMouseMove(MK_LBUTTON, turn);
        const CSize size = view.GetPictureSize();
        window = QImage(size.cx, size.cy, QImage::Format_RGB32);
    }

    void Paint() {
        PixelBuffer dcPixels = QtPixels::Over(window);
        CPaintDC dc(dcPixels);
        view.OnDraw(&dc);
    }

    COskeltDoc doc;
    COskeltView view;
    QImage window;
};

void Rebuild(benchmark::State& state, const char* text, double scale = 1, bool smooth = false,
             HiddenLineMode hidden = HiddenLineMode::showAll, CPoint turn = CPoint(3, 1)) {
    Scene scene(text, scale, smooth, turn);
    scene.view.SetHiddenLines(hidden);
    scene.view.SetRenderThreadCount(static_cast<int>(state.range(0)));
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
BENCHMARK(BM_RebuildThreeSpheres)
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void BM_RebuildDenseScene(benchmark::State& state) {
    Rebuild(state, kDense);
}
BENCHMARK(BM_RebuildDenseScene)
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// With hidden lines left out, and dimmed: each segment split by ray tests
// against the three superquadrics.
void BM_RebuildDenseSceneHide(benchmark::State& state) {
    Rebuild(state, kDense, 1, false, HiddenLineMode::hide);
}
BENCHMARK(BM_RebuildDenseSceneHide)
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Turned as a drag turns it, 1.5 radians across and 0.6 down, the
// superquadrics more in front of one another.
const CPoint kTurned(150, 60);

void BM_RebuildDenseSceneTurned(benchmark::State& state) {
    Rebuild(state, kDense, 1, false, HiddenLineMode::showAll, kTurned);
}
BENCHMARK(BM_RebuildDenseSceneTurned)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RebuildDenseSceneHideTurned(benchmark::State& state) {
    Rebuild(state, kDense, 1, false, HiddenLineMode::hide, kTurned);
}
BENCHMARK(BM_RebuildDenseSceneHideTurned)
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_RebuildDenseSceneDim(benchmark::State& state) {
    Rebuild(state, kDense, 1, false, HiddenLineMode::dim);
}
BENCHMARK(BM_RebuildDenseSceneDim)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RebuildDenseSceneSmooth(benchmark::State& state) {
    Rebuild(state, kDense, 1, true);
}
BENCHMARK(BM_RebuildDenseSceneSmooth)
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_RebuildDenseSceneAtScale2(benchmark::State& state) {
    Rebuild(state, kDense, 2, false);
}
BENCHMARK(BM_RebuildDenseSceneAtScale2)
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_RebuildDenseSceneSmoothAtScale2(benchmark::State& state) {
    Rebuild(state, kDense, 2, true);
}
BENCHMARK(BM_RebuildDenseSceneSmoothAtScale2)
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The rebuild as the view made it before it had the fast road: every point
// through GetPoint, transformed and divided by |w| once as the end of one
// segment and kept as the start of the next, every segment through
// DrawSegment's six cuts, on one thread.
void StraightforwardRebuild(Scene& scene, CDC& dc) {
    COskeltView& view = scene.view;
    const CSize size = scene.doc.GetPictureSize();
    dc.FillRect(CRect(CPoint(0, 0), size), GetSysColorBrush(COLOR_WINDOW));
    CGdiObject* brush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(view.GetViewport());
    dc.SelectObject(brush);
    const Matrix4 camera =
        (view.GetProjection() * Translation(Vector3(0, 0, -view.GetDistance()))) *
        view.GetRotation();
    const auto normalize = [](const Vector4& p) {
        return Vector3(Vector3(p.x(), p.y(), p.z()) / std::fabs(p.w()));
    };
    for (int i = 0; i < scene.doc.GetWireframeCount(); ++i) {
        const Wireframe* w = scene.doc.GetWireframe(i);
        const Matrix4 m = camera * w->GetTransform();
        CPen pen(PS_SOLID, w->GetPenWidth(), w->GetColor());
        CPen* previous = dc.SelectObject(&pen);
        for (int j = 0; j < w->GetPolylineCount(); ++j) {
            const int count = w->GetPointCount(j);
            if (count < 2) {
                continue;
            }
            Vector3 a = normalize(m * Vector4(w->GetPoint(j, 0), 1));
            for (int k = 0; k + 1 < count; ++k) {
                const Vector3 b = normalize(m * Vector4(w->GetPoint(j, k + 1), 1));
                view.DrawSegment(dc, a, b);
                a = b;
            }
        }
        dc.SelectObject(previous);
    }
}

void BM_RebuildDenseSceneStraightforward(benchmark::State& state) {
    Scene scene(kDense);
    CDC dc;
    CBitmap picture;
    dc.CreateCompatibleDC(nullptr);
    picture.CreateCompatibleBitmap(&dc, 800, 600);
    dc.SelectObject(&picture);
    for (auto _ : state) {
        StraightforwardRebuild(scene, dc);
    }
    state.SetItemsProcessed(state.iterations() * SegmentsOf(scene.doc));
}
BENCHMARK(BM_RebuildDenseSceneStraightforward)->UseRealTime()->Unit(benchmark::kMillisecond);

// The dense scene's picture as SVG vector lines (CSvgDC), written to a file
// in the system's temporary folder, on as many threads as the process may use.
void BM_WriteSvgOfTheDenseScene(benchmark::State& state) {
    Scene scene(kDense);
    const CString path = CString::FromUtf8(
        (std::filesystem::temp_directory_path() / "oskelt-bench-dense.svg").native());
    for (auto _ : state) {
        CSvgDC svg;
        CString reason;
        if (!svg.Create(path, scene.doc.GetPictureSize(), L"dense", reason)) {
            state.SkipWithError(reason.ToUtf8().c_str());
            break;
        }
        scene.view.DrawPictureInto(svg);
        if (!svg.Close(reason)) {
            state.SkipWithError(reason.ToUtf8().c_str());
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path.ToFileName()));
    std::filesystem::remove(path.ToFileName());
}
BENCHMARK(BM_WriteSvgOfTheDenseScene)->UseRealTime()->Unit(benchmark::kMillisecond);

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

// A scene near the loader's bound on points (three superquadrics of
// M = P = 315, s = 10: 5,953,500 of the 6,000,000 points a scene may have) in
// a picture of 8192 x 8192: the rebuild alone, as a drag step makes it. More
// than a frame: the window draws it in the background.
void BM_RebuildPointBoundScene(benchmark::State& state) {
    const char* const text = "8192 8192\n0.01 0.5\n1 1 1 1 1 315 315 10\n"
                             "0.5 2 1 1 1 315 315 10\n2 0.3 1 1 1 315 315 10\n";
    Scene scene(text);
    if (scene.doc.GetWireframeCount() != 7) {
        state.SkipWithError("the scene did not load");
        return;
    }
    // Only the off-screen picture is drawn; the copy goes to one pixel.
    scene.window = QImage(1, 1, QImage::Format_RGB32);
    scene.view.SetRenderThreadCount(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.view.InvalidatePicture();
        scene.Paint();
    }
    state.SetItemsProcessed(state.iterations() * SegmentsOf(scene.doc));
}
BENCHMARK(BM_RebuildPointBoundScene)
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
