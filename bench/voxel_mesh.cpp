// Greedy meshing of 64^3 grids: the production meshers against the literal
// per-cell oracle, in the same run. Each production case first checks that its
// streams equal the oracle's and reports `x_oracle`, the oracle's time over its own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "voxel/data/VoxelData.h"
#include "voxel/jobs/GreedyMeshReference.h"
#include "voxel/jobs/MesherBase.h"

namespace ty {
namespace {

constexpr int N = 64;

// These values are passed as benchmark arguments and cast back to Grid in the benchmark bodies.
enum Grid { Solid, Sphere, Random, Sphere8 };

// Builds a grid whose content depends only on kind, since the generator has a fixed seed. Cells
// that no case assigns keep the default Voxel.
VoxelData MakeGrid(Grid kind) {
    const Vector3Int size(N, N, N);
    std::vector<Voxel> cells(N * N * N);
    std::mt19937 rng(1234);
    // The centre is 31.5, between two cells. With a radius of 28 the spheres span cells 4 to 59 on
    // each axis, which leaves four layers outside them on every side, so no sphere face lies on
    // the grid border.
    const float c = (N - 1) * 0.5f;
    for (int z = 0; z < N; ++z)
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                Voxel& v = cells[VoxelData::To1D(x, y, z, size)];
                const float d2 = (x - c) * (x - c) + (y - c) * (y - c) + (z - c) * (z - c);
                switch (kind) {
                    case Solid:
                        v = Voxel(0, 1);
                        break;
                    case Sphere:
                        if (d2 <= 28 * 28) v = Voxel(0, 1);
                        break;
                    case Random:
                        // One draw per cell, using the lowest bit, fills about half of the grid.
                        if (rng() & 1) v = Voxel(0, 1);
                        break;
                    // The octant supplies three bits, and every second shell of thickness 7 flips
                    // the lowest one. A cell with x and y above the centre, z below it and
                    // distance 10 gets 3 ^ (10 / 7 & 1) = 2. The result stays within 0 to 7.
                    case Sphere8:
                        // Octant-and-shell colouring: eight colours, each in large patches.
                        if (d2 <= 28 * 28)
                            v = Voxel(uint8_t(((x > c) | (y > c) << 1 | (z > c) << 2) ^
                                              (int(std::sqrt(d2)) / 7 & 1)),
                                      1);
                        break;
                }
            }
    std::vector<Color> palette;
    // Eight distinct entries, one for each colour index that Sphere8 can produce.
    for (int k = 0; k < 8; ++k) palette.emplace_back(k / 8.0f, 1 - k / 8.0f, 0.5f, 1);
    return VoxelData(cells, palette, size);
}

// Compares bytes rather than values, so even 0.0 against -0.0 counts as a difference. The empty
// check avoids handing memcmp a null pointer from an empty vector.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Order matters as well as content: the same faces emitted in another sequence are a mismatch. The
// bounds are compared with their own == operator instead of bytewise.
bool SameMesh(const Mesh& a, const Mesh& b) {
    return SameBits(a.vertices, b.vertices) && SameBits(a.normals, b.normals) &&
           SameBits(a.colors, b.colors) && SameBits(a.indices, b.indices) &&
           a.indexFormat == b.indexFormat && a.bounds.center == b.bounds.center &&
           a.bounds.size == b.bounds.size;
}

// Takes the fastest of three builds to reduce noise from other load. The start value of 1e9
// seconds is merely larger than any real run.
double OracleSeconds(const VoxelData& grid) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        auto mesh = reference::BuildMesh(grid, 0.1f);
        benchmark::DoNotOptimize(mesh);
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

void BM_Oracle(benchmark::State& state) {
    VoxelData grid = MakeGrid(Grid(state.range(0)));
    size_t vertices = 0;
    for (auto _ : state) {
        auto mesh = reference::BuildMesh(grid, 0.1f);
        vertices = mesh->vertices.size();
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["vertices"] = double(vertices);
}

// Shared body of the production cases. It verifies the mesher first, then times the oracle, then
// itself, so neither the check nor the oracle falls within the timed loop.
void BM_Production(benchmark::State& state, MeshCalculationType type) {
    VoxelData grid = MakeGrid(Grid(state.range(0)));
    auto mesher = CreateVoxMesher(type, 0.1f, grid);
    mesher->Prepare(grid);
    // A mesh that differs from the oracle's ends the case here, so a speed is never reported for
    // wrong output.
    if (!SameMesh(*mesher->CreateMeshInstantly(), *reference::BuildMesh(grid, 0.1f))) {
        state.SkipWithError("streams differ from the oracle");
        return;
    }
    const double oracle = OracleSeconds(grid);
    auto t0 = std::chrono::steady_clock::now();
    size_t vertices = 0;
    for (auto _ : state) {
        // Prepare is repeated before every CreateMeshInstantly and is timed with it, so the result
        // covers the whole path from grid to mesh.
        mesher->Prepare(grid);
        auto mesh = mesher->CreateMeshInstantly();
        vertices = mesh->vertices.size();
        benchmark::DoNotOptimize(mesh);
    }
    // An average over all iterations, set against the oracle's best of three. With an oracle time
    // of 50 ms and an average of 5 ms, x_oracle is 10.
    const double own =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
        double(state.iterations());
    state.counters["vertices"] = double(vertices);
    state.counters["x_oracle"] = oracle / own;
}

void BM_Simple(benchmark::State& state) { BM_Production(state, MeshCalculationType::Simple); }
void BM_Parallel3(benchmark::State& state) { BM_Production(state, MeshCalculationType::Parallel3); }

// Applied to all three benchmarks so that their rows cover the same grids and can be compared
// directly.
void Grids(benchmark::internal::Benchmark* b) {
    b->ArgName("grid")->Arg(Solid)->Arg(Sphere)->Arg(Random)->Arg(Sphere8);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Oracle)->Apply(Grids);
BENCHMARK(BM_Simple)->Apply(Grids);
// Measured by wall clock, since CPU time of the calling thread would miss work done on other
// threads.
BENCHMARK(BM_Parallel3)->Apply(Grids)->UseRealTime();

}  // namespace
}  // namespace ty
