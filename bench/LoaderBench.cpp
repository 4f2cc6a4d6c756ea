// The loader on the dense scene: three superquadrics of M = P = 200, s = 4,
// 960,000 points: the bounds pass that computes every one of them, the
// bounds from the extreme points that the loader uses, and whole loads.

#include "math/Scaling.h"
#include "math/Translation.h"
#include "platform/core/CArchive.h"
#include "scene/COskeltDoc.h"
#include "scene/SceneBounds.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kCount = 200;
constexpr int kSubdivision = 4;

void BM_BoundsPass(benchmark::State& state) {
    Quadric quadrics[3] = {{1, 1, kCount, kCount, kSubdivision},
                           {0.5, 2, kCount, kCount, kSubdivision},
                           {2, 0.3, kCount, kCount, kSubdivision}};
    const Vector3 places[3] = {{1, 0, 3}, {-1, 1, 1}, {2, 0, -1}};
    std::int64_t points = 0;
    for (int k = 0; k < 3; ++k) {
        quadrics[k].ApplyTransform(Scaling(Vector3(1, 2, 0.5)));
        quadrics[k].ApplyTransform(Translation(places[k]));
        points += quadrics[k].CountPoints();
    }
    for (auto _ : state) {
        SceneBounds bounds;
        for (const Quadric& q : quadrics) {
            int i = 0;
            int j = 0;
            benchmark::DoNotOptimize(bounds.Add(q, i, j));
        }
        benchmark::DoNotOptimize(bounds.GetMin());
    }
    state.SetItemsProcessed(state.iterations() * points);
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_BoundsPass)->Unit(benchmark::kMillisecond);

// The same bounds as the loader finds them: from each superquadric's extreme
// points (a few per polyline), to the bit the pass's.
void BM_BoundsFromExtremes(benchmark::State& state) {
    Quadric quadrics[3] = {{1, 1, kCount, kCount, kSubdivision},
                           {0.5, 2, kCount, kCount, kSubdivision},
                           {2, 0.3, kCount, kCount, kSubdivision}};
    const Vector3 places[3] = {{1, 0, 3}, {-1, 1, 1}, {2, 0, -1}};
    for (int k = 0; k < 3; ++k) {
        quadrics[k].ApplyTransform(Scaling(Vector3(1, 2, 0.5)));
        quadrics[k].ApplyTransform(Translation(places[k]));
    }
    std::vector<Vector3> extremes;
    for (auto _ : state) {
        SceneBounds bounds;
        for (const Quadric& q : quadrics) {
            if (!q.GetExtremePoints(extremes) ||
                !bounds.AddExtremes(q, extremes.data(), extremes.size())) {
                state.SkipWithError("the extreme points would not do");
                return;
            }
        }
        benchmark::DoNotOptimize(bounds.GetMin());
    }
    state.counters["points"] = static_cast<double>(extremes.size() * 3);
}
BENCHMARK(BM_BoundsFromExtremes)->Unit(benchmark::kMicrosecond);

// The whole load from bytes in memory: parsing, bounds pass, centring, axes, box.
void BM_LoadDenseScene(benchmark::State& state) {
    const std::string record = "1 1 1 2 0.5 " + std::to_string(kCount) + " " +
                               std::to_string(kCount) + " " + std::to_string(kSubdivision) + "\n";
    const std::string file = "640 480\n0.01 0.5\n" + record + record + record;
    COskeltDoc doc;
    std::int64_t points = 0;
    for (auto _ : state) {
        CArchive ar(file, CArchive::load);
        doc.Serialize(ar);
        if (doc.GetWireframeCount() != 7) {
            state.SkipWithError("the dense scene did not load");
            break;
        }
    }
    for (int k = 0; k < 3 && doc.GetWireframeCount() == 7; ++k) {
        points += doc.GetWireframe(k)->CountPoints();
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_LoadDenseScene)->Unit(benchmark::kMillisecond);

// One step of an exponent's slider on the dense scene, the document's part of
// it: the numbers written into the file's text, read back by the loader and
// the scene built again (COskeltDoc::ApplyNumbers). The view's rebuild of the
// picture comes on top (RenderBench).
void BM_EditDenseScene(benchmark::State& state) {
    const std::string record = "1 1 1 2 0.5 " + std::to_string(kCount) + " " +
                               std::to_string(kCount) + " " + std::to_string(kSubdivision) + "\n";
    const std::string file = "640 480\n0.01 0.5\n" + record + record + record;
    COskeltDoc doc;
    CArchive ar(file, CArchive::load);
    doc.Serialize(ar);
    SceneNumbers numbers = doc.GetNumbers();
    int step = 0;
    for (auto _ : state) {
        numbers[SceneField::Of(1, SceneField::e1)] = 0.5 + 0.01 * (step++ % 100);
        CString reason;
        if (!doc.ApplyNumbers(numbers, reason)) {
            state.SkipWithError("the edit was refused");
            break;
        }
    }
}
BENCHMARK(BM_EditDenseScene)->Unit(benchmark::kMillisecond);

// The slowest scene the loader accepts: the most points a scene may have
// (COskeltDoc::kMaxScenePoints), each through pow with results among the
// denormals, where pow and the arithmetic after it are slowest. Its load is
// meant to stay under two seconds.
void BM_LoadWorstSceneAtTheBound(benchmark::State& state) {
    const std::string record = "1e5 1e5 -1e-310 1e-310 -1e-310 1000 1000 1\n";
    const std::string file = "640 480\n0.01 0.5\n" + record + record + record;
    COskeltDoc doc;
    for (auto _ : state) {
        CArchive ar(file, CArchive::load);
        doc.Serialize(ar);
        if (doc.GetWireframeCount() != 7) {
            state.SkipWithError("the worst scene did not load");
            break;
        }
    }
    std::int64_t points = 0;
    for (int k = 0; k < 3 && doc.GetWireframeCount() == 7; ++k) {
        points += doc.GetWireframe(k)->CountPoints();
    }
    state.SetItemsProcessed(state.iterations() * points);
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_LoadWorstSceneAtTheBound)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
