// Debris on the Playground: the cost of a fixed physics step before anything
// breaks, while props are cut every quarter second for 60 s (the towers,
// walls, crates and barrels, with a ragdoll run and its clones), and 10 s
// after the last cut, with the debris budget as the argument. Counters:
// step_us_before, step_us_breaking, step_us_after (means), and, at the end,
// bodies_awake, bodies_total and debris (pieces within the budget).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "game/flow/GameManager.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/jobs/JobSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Tween.h"
#include "voxel/data/VoxelManager.h"
#include "voxel/data/VoxelParser.h"
#include "voxel/objects/DynamicVoxelObj.h"

using namespace ty;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Each prop of the yard: name, base centre, height and width of the part to cut.
struct Target {
    const char* name;
    Vector3 base;
    float height, width;
};
const Target kTargets[] = {
    {"Tower", {-4.0f, 0, 9.0f}, 3.8f, 0.5f},      {"Tower", {4.5f, 0, 18.0f}, 3.8f, 0.5f},
    {"VoxelWall", {-1.2f, 0, 5.5f}, 3.0f, 1.1f},  {"VoxelWall", {1.2f, 0, 5.5f}, 3.0f, 1.1f},
    {"VoxelWall", {-1.5f, 0, 16.0f}, 1.5f, 1.0f}, {"Crate", {3.8f, 0, 8.0f}, 0.7f, 1.0f},
    {"Barrel", {-3.3f, 0, 6.3f}, 0.9f, 0.8f},
};

DynamicVoxelObj* Nearest(Engine& e, const char* name, Vector3 p) {
    DynamicVoxelObj* best = nullptr;
    for (DynamicVoxelObj* d : e.FindObjectsOfType<DynamicVoxelObj>())
        if (d->gameObject().name == name &&
            (!best || (d->transform().position() - p).sqrMagnitude() <
                          (best->transform().position() - p).sqrMagnitude()))
            best = d;
    return best;
}

void BM_DebrisOnPlayground(benchmark::State& state) {
    double before = 0, breaking = 0, after = 0;
    int awake = 0, total = 0, debris = 0, runs = 0;
    for (auto _ : state) {
        auto engine = std::make_unique<Engine>(5);
        Engine& e = *engine;
        JobSystem::Configure(e, {.runInline = true});
        VoxelParser::SetPackageDataFolder(e, TY_ASSET_BUILD_DIR);
        e.AddSystem(std::make_unique<Input>());
        e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
        PhysicsWorld& world = PhysicsWorld::Get(e);
        TweenSystem::Get(e);
        content::RegisterScenes(e);
        e.LoadSceneNow("Playground");
        if (VoxelManager* m = VoxelManager::Existing())
            m->debris.budget = static_cast<int>(state.range(0));
        auto frames = [&](double seconds) {
            const PhysicsWorld::StepClock start = world.stepClock();
            for (int f = 0; f < int(seconds / kFrame); ++f) e.Frame(kFrame);
            const PhysicsWorld::StepClock& end = world.stepClock();
            return 1e6 * (end.seconds - start.seconds) / double(end.steps - start.steps);
        };
        before += frames(2.0);
        double sum = 0;
        const int cuts = 240;
        uint32_t lcg = 7;
        auto unit = [&lcg] {
            lcg = lcg * 1664525u + 1013904223u;
            return float(lcg >> 8) / float(1u << 24);
        };
        for (int i = 0; i < cuts; ++i) {
            const Target& t = kTargets[i % std::size(kTargets)];
            const Vector3 at =
                t.base + Vector3((unit() - 0.5f) * t.width, 0.2f + unit() * t.height, 0.0f);
            if (DynamicVoxelObj* d = Nearest(e, t.name, at))
                d->AddDestruction_Sphere(at, 3.0f + float(i % 6));
            if (i % 40 == 10 && GameManager::instance) {
                GameManager::instance->CopyPlayer();
                GameManager::instance->ActiveRagdoll();
            }
            if (i % 40 == 35 && GameManager::instance) GameManager::instance->ActivePlayer();
            sum += frames(0.25);
        }
        breaking += sum / cuts;
        after += frames(10.0);
        const PhysicsWorld::BodyCounts counts = world.CountDynamicBodies();
        awake += counts.awake;
        total += counts.total;
        if (VoxelManager* m = VoxelManager::Existing()) debris += m->debris.Count();
        ++runs;
    }
    state.counters["step_us_before"] = before / runs;
    state.counters["step_us_breaking"] = breaking / runs;
    state.counters["step_us_after"] = after / runs;
    state.counters["bodies_awake"] = double(awake) / runs;
    state.counters["bodies_total"] = double(total) / runs;
    state.counters["debris"] = double(debris) / runs;
}
BENCHMARK(BM_DebrisOnPlayground)
    ->Arg(60)
    ->Arg(150)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
