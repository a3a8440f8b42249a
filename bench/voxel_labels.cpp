// Isolation labelling on 64^3 and 128^3 grids: solid, a centred sphere, and 50 %
// random cells, anchored on y = 0. The linear job first checks its labels equal
// the literal relabel-on-merge scan (64^3 only: the scan is quadratic) and then
// reports `ns_per_cell`; on 64^3 also `x_literal`, how many times faster it is.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <vector>

#include "voxel/jobs/CCLReference.h"
#include "voxel/jobs/CCL_Isolator.h"

namespace ty {
namespace {

// The values travel through the benchmark arguments as integers and also index kShapeNames, so the
// enum and the array must stay in the same order.
enum Shape { kSolid = 0, kSphere = 1, kRandom = 2 };
const char* kShapeNames[] = {"solid", "sphere", "random50"};

// Owns both native arrays and frees them in the destructor, which also covers the early return in
// BM_Linear when the labels differ.
struct Grid {
    Vector3Int size;
    NativeArray<Voxel> cells;
    NativeArray<uint16_t> labels;

    Grid(int n, Shape shape) : size(n, n, n), cells(n * n * n), labels(n * n * n) {
        // The seed is fixed, so the random shape has the same cells in every run and in both
        // benchmarks.
        std::mt19937 rng(1234);
        std::bernoulli_distribution half(0.5);
        // For n = 64 the centre is 31.5 and r2 is 1024, a radius of 32. The cell at x = 31, y = 0,
        // z = 31 has a squared distance of 992.75, so the sphere does reach the anchoring layer.
        const float c = (n - 1) * 0.5f, r2 = n * n * 0.25f;  // touches y = 0
        int i = 0;
        for (int z = 0; z < n; ++z)
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x, ++i) {
                    const float dx = x - c, dy = y - c, dz = z - c;
                    // The generator is drawn from only for kRandom, once per cell, with x varying
                    // fastest, then y, then z.
                    const bool solid = shape == kSolid    ? true
                                       : shape == kSphere ? dx * dx + dy * dy + dz * dz <= r2
                                                          : half(rng);
                    cells[i] = solid ? Voxel(1, 1) : emptyVoxel;
                }
    }
    ~Grid() {
        cells.Dispose();
        labels.Dispose();
    }
    // Takes the label array as a parameter so that the linear job and the literal scan can read
    // the same cells while writing to separate outputs.
    CCL_Job Job(NativeArray<uint16_t> out) const {
        return {size, cells, out, IsoSettings::IsolationOrigin::YNeg};
    }
};

// Wall time of one call on a monotonic clock. Both algorithms are measured through it, so
// x_literal compares like with like.
double Seconds(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_Linear(benchmark::State& state) {
    const int n = int(state.range(0));
    const Shape shape = Shape(state.range(1));
    state.SetLabel(kShapeNames[shape]);
    Grid grid(n, shape);
    const CCL_Job job = grid.Job(grid.labels);
    double literal = 0;
    // The check runs before the timed loop, and a mismatch ends the benchmark without reporting a
    // speed. The literal scan is timed just once here; on larger grids literal stays 0, which
    // later suppresses x_literal.
    if (n <= 64) {
        NativeArray<uint16_t> want(n * n * n);
        literal = Seconds([&] { reference::LabelComponents(grid.Job(want)); });
        job.Execute();
        const auto a = grid.labels.AsSpan(), b = want.AsSpan();
        // The spans view the arrays directly, so the comparison has to finish before want is
        // disposed.
        const bool same = std::equal(a.begin(), a.end(), b.begin(), b.end());
        want.Dispose();
        if (!same) {
            state.SkipWithError("linear labels differ from the literal scan");
            return;
        }
    }
    double total = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        total += Seconds([&] { job.Execute(); });
        ++runs;
        benchmark::DoNotOptimize(grid.labels.Data());
    }
    const double perRun = total / double(runs);
    // A run of 1 ms on 64^3 gives 1e6 ns / 262144 cells, or about 3.8 ns per cell.
    state.counters["ns_per_cell"] = perRun * 1e9 / (double(n) * n * n);
    if (literal > 0) state.counters["x_literal"] = literal / perRun;
    int cut = 0;
    // Labels 0 and 1 are left out; every cell labelled 2 or higher counts. Labels 0, 1, 2, 3, 2
    // would give 3.
    for (uint16_t l : grid.labels.AsSpan()) cut += l >= 2;
    state.counters["cut_cells"] = cut;
}

// The literal scan alone, for its own time (64^3 only).
void BM_Literal(benchmark::State& state) {
    const int n = int(state.range(0));
    const Shape shape = Shape(state.range(1));
    state.SetLabel(kShapeNames[shape]);
    Grid grid(n, shape);
    for (auto _ : state) {
        reference::LabelComponents(grid.Job(grid.labels));
        benchmark::DoNotOptimize(grid.labels.Data());
    }
}

}  // namespace

BENCHMARK(BM_Linear)
    ->ArgsProduct({{64, 128}, {kSolid, kSphere, kRandom}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// A single iteration is enough for a quadratic scan, and 128^3 is left out for the same reason.
BENCHMARK(BM_Literal)
    ->ArgsProduct({{64}, {kSolid, kSphere, kRandom}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace ty
