// Greedy meshing of 64^3 grids, in one run: the production meshers, the literal
// per-cell oracle and a bench-only bit-mask baseline (bitmask_greedy_mesher.h).
// Each production case first checks that its streams equal the oracle's, the
// baseline case that it makes the oracle's quads. Counters: `x_oracle` = the
// oracle's time over the case's own; `x_baseline` = the case's own time over the
// baseline's, measured in the same process just before.
//
// A production rebuild is Prepare + CreateMeshInstantly of a grid that has been
// meshed before, as a voxel object rebuilds after a cut: the grid keeps its bit
// rows. BM_BitRowsBuild is what a grid's first mesh pays once on top of that.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "bitmask_greedy_mesher.h"
#include "platform/jobs/JobSystem.h"
#include "voxel/data/GreedyBoxes.h"
#include "voxel/data/VoxelData.h"
#include "voxel/jobs/GreedyMeshReference.h"
#include "voxel/jobs/MesherBase.h"

namespace ty {
namespace {

constexpr int N = 64;
constexpr float kScale = 0.1f;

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

// One quad as plain floats: four corners, normal, colour; its indices relative to its base.
using Quad = std::array<float, 12 + 3 + 4 + 6>;

Quad QuadAt(const Vector3* p, const Vector3& n, const Color& c, const uint32_t* t) {
    Quad q{};
    for (int k = 0; k < 4; ++k) q[3 * k] = p[k].x, q[3 * k + 1] = p[k].y, q[3 * k + 2] = p[k].z;
    q[12] = n.x, q[13] = n.y, q[14] = n.z;
    q[15] = c.r, q[16] = c.g, q[17] = c.b, q[18] = c.a;
    for (int k = 0; k < 6; ++k) q[19 + k] = float(t[k] - t[0]);
    return q;
}

bool BaselineMakesTheOracleQuads(const bench::BitmaskGreedyMesher& b, const Mesh& oracle) {
    if (b.quads * 4 != oracle.vertices.size()) return false;
    std::vector<Quad> mine, theirs;
    for (size_t i = 0; i < b.quads; ++i)
        mine.push_back(
            QuadAt(&b.vertices[4 * i], b.normals[4 * i], b.colors[4 * i], &b.indices[6 * i]));
    for (size_t i = 0; i < b.quads; ++i)
        theirs.push_back(QuadAt(&oracle.vertices[4 * i], oracle.normals[4 * i],
                                oracle.colors[4 * i], &oracle.indices[6 * i]));
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    const Bounds fromBaseline(b.boundsMin + (b.boundsMax - b.boundsMin) * 0.5f,
                              b.boundsMax - b.boundsMin);
    return mine == theirs && fromBaseline.center == oracle.bounds.center &&
           fromBaseline.size == oracle.bounds.size;
}

void RunBaseline(bench::BitmaskGreedyMesher& b, const VoxelData& grid) {
    const int size[3] = {grid.length.x, grid.length.y, grid.length.z};
    b.Mesh(grid.voxels.Data(), size, grid.palette.Data(), grid.palette.Length(), kScale);
}

template <class F>
double SecondsPerCall(F&& call, double batchSeconds) {
    double best = 1e9;
    for (int batch = 0; batch < 3; ++batch) {
        int calls = 0;
        const auto t0 = std::chrono::steady_clock::now();
        double spent = 0;
        do {
            call();
            ++calls;
            spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        } while (spent < batchSeconds);
        best = std::min(best, spent / calls);
    }
    return best;
}

void BM_Oracle(benchmark::State& state) {
    VoxelData grid = MakeGrid(Grid(state.range(0)));
    size_t vertices = 0;
    for (auto _ : state) {
        auto mesh = reference::BuildMesh(grid, kScale);
        vertices = mesh->vertices.size();
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["vertices"] = double(vertices);
}

void BM_Baseline(benchmark::State& state) {
    VoxelData grid = MakeGrid(Grid(state.range(0)));
    bench::BitmaskGreedyMesher baseline;
    RunBaseline(baseline, grid);
    if (!BaselineMakesTheOracleQuads(baseline, *reference::BuildMesh(grid, kScale))) {
        state.SkipWithError("the baseline's quads differ from the oracle's");
        return;
    }
    for (auto _ : state) {
        RunBaseline(baseline, grid);
        benchmark::DoNotOptimize(baseline.vertices.data());
    }
    state.counters["vertices"] = double(baseline.quads * 4);
}

void BM_Production(benchmark::State& state, MeshCalculationType type) {
    VoxelData grid = MakeGrid(Grid(state.range(0)));
    JobSystem jobs(JobSystem::DefaultWorkerCount());
    auto mesher = CreateVoxMesher(jobs, type, kScale, grid);
    mesher->Prepare(grid);
    if (!SameMesh(*mesher->CreateMeshInstantly(), *reference::BuildMesh(grid, kScale))) {
        state.SkipWithError("streams differ from the oracle");
        return;
    }
    const double oracle =
        SecondsPerCall([&] { benchmark::DoNotOptimize(reference::BuildMesh(grid, kScale)); }, 0);
    bench::BitmaskGreedyMesher b;
    const double baseline = SecondsPerCall([&] { RunBaseline(b, grid); }, 0.05);

    auto t0 = std::chrono::steady_clock::now();
    size_t vertices = 0;
    for (auto _ : state) {
        mesher->Prepare(grid);
        auto mesh = mesher->CreateMeshInstantly();
        vertices = mesh->vertices.size();
        benchmark::DoNotOptimize(mesh);
    }
    const double own =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
        double(state.iterations());
    state.counters["vertices"] = double(vertices);
    state.counters["x_oracle"] = oracle / own;
    state.counters["x_baseline"] = own / baseline;
}

void BM_Simple(benchmark::State& state) { BM_Production(state, MeshCalculationType::Simple); }
void BM_Parallel3(benchmark::State& state) { BM_Production(state, MeshCalculationType::Parallel3); }

void BM_BitRowsBuild(benchmark::State& state) {
    VoxelData grid = MakeGrid(Grid(state.range(0)));
    SolidBitRows rows(grid.length);
    for (auto _ : state) {
        rows.Build(grid.voxels.AsSpan());
        benchmark::DoNotOptimize(rows.bits.Data());
    }
    rows.Dispose();
}

// A fixed prop's collider, rebuilt with its mesh.
void BM_GreedyBoxes(benchmark::State& state) {
    VoxelData grid = MakeGrid(Grid(state.range(0)));
    size_t boxes = 0;
    for (auto _ : state) {
        std::vector<LocalBox> local =
            ToLocalBoxes(GreedyBoxes(grid.voxels.AsSpan(), grid.length), kScale);
        boxes = local.size();
        benchmark::DoNotOptimize(local.data());
    }
    state.counters["boxes"] = double(boxes);
}

void Grids(benchmark::internal::Benchmark* b) {
    b->ArgName("grid")->Arg(Solid)->Arg(Sphere)->Arg(Random)->Arg(Sphere8);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Oracle)->Apply(Grids);
BENCHMARK(BM_Baseline)->Apply(Grids);
BENCHMARK(BM_Simple)->Apply(Grids);
BENCHMARK(BM_Parallel3)->Apply(Grids)->UseRealTime();
BENCHMARK(BM_GreedyBoxes)->Apply(Grids);
BENCHMARK(BM_BitRowsBuild)->Arg(Sphere)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ty
