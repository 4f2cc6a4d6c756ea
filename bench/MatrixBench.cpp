// The generic 4 x 4 products, range-tested indexing included.

#include "math/Matrix4.h"
#include "math/Vector4.h"

#include <benchmark/benchmark.h>

namespace {

Matrix4 Sample(double seed) {
    Matrix4 m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Entries rise 0.25 per row and fall 0.125 per column: seed 0.5 gives 1.25 at [3][0]
            // and 0.125 at [0][3].
            m[r][c] = seed + r * 0.25 - c * 0.125;
        }
    }
    return m;
}

void BM_MatrixProduct(benchmark::State& state) {
    Matrix4 a = Sample(0.5);
    Matrix4 b = Sample(-1.5);
    for (auto _ : state) {
        // The compiler must assume the operands changed, so it cannot compute the product once
        // before the loop.
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        Matrix4 p = a * b;
        benchmark::DoNotOptimize(p);
    }
    // One product per iteration, so the item rate is products per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatrixProduct);

void BM_MatrixVectorProduct(benchmark::State& state) {
    Matrix4 m = Sample(0.75);
    Vector4 v(Vector<3>(Vector<2>(), 2.0), 1.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(v);
        Vector<4> p = m * v;
        // Counts as a use of p; otherwise the product could be dropped as dead code.
        benchmark::DoNotOptimize(p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatrixVectorProduct);

} // namespace
