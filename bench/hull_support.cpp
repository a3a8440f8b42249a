// Support search on voxel-piece hulls, as the contact search calls it: Bullet's
// own hull against the four-wide HullShape (which must give the same points).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/physics/HullShape.h"

namespace {

struct Hulls {
    std::vector<std::unique_ptr<btConvexShape>> shapes;
    std::vector<btVector3> dirs;
};

Hulls Make(bool fast, int points) {
    Hulls h;
    uint32_t s = 99;
    auto unit = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 64; ++i) {
        std::vector<btVector3> pts;
        for (int p = 0; p < points; ++p)
            pts.emplace_back(0.1f * static_cast<float>(static_cast<int>(unit() * 6)),
                             0.1f * static_cast<float>(static_cast<int>(unit() * 6)),
                             0.1f * static_cast<float>(static_cast<int>(unit() * 6)));
        if (fast)
            h.shapes.push_back(std::make_unique<ty::physics_detail::HullShape>(&pts[0].x(), points,
                                                                               sizeof(btVector3)));
        else
            h.shapes.push_back(
                std::make_unique<btConvexHullShape>(&pts[0].x(), points, sizeof(btVector3)));
    }
    for (int i = 0; i < 256; ++i) h.dirs.emplace_back(unit() - 0.5f, unit() - 0.5f, unit() - 0.5f);
    return h;
}

void Support(benchmark::State& state, bool fast) {
    const Hulls h = Make(fast, static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        const btConvexShape& shape = *h.shapes[i & 63];
        benchmark::DoNotOptimize(
            shape.localGetSupportVertexWithoutMarginNonVirtual(h.dirs[i & 255]));
        ++i;
    }
}

void BM_BulletHull(benchmark::State& state) { Support(state, false); }
void BM_HullShape(benchmark::State& state) { Support(state, true); }

}  // namespace

BENCHMARK(BM_BulletHull)->Arg(8)->Arg(14)->Arg(32);
BENCHMARK(BM_HullShape)->Arg(8)->Arg(14)->Arg(32);
