// Ten player ragdolls launched together onto the Playground: the cost of a
// fixed physics step (mean and worst) over ten simulated seconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "content/Humanoid.h"
#include "content/Scenes.h"
#include "game/player/PlayerController.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Tween.h"
#include "voxel/data/VoxelParser.h"

using namespace ty;

namespace {

using Clock = std::chrono::steady_clock;

// Brackets the physics step: one system before the world, one after.
struct StepClock {
    // StepBegin overwrites start on each fixed step and StepEnd appends the elapsed microseconds
    // to steps. Both systems hold a plain pointer to this object, so it has to outlive the engine
    // that owns them.
    Clock::time_point start;
    std::vector<double> steps;
};
struct StepBegin : EngineSystem {
    StepClock* c;
    explicit StepBegin(StepClock* clock) : c(clock) {}
    void OnFixedStep(Engine&, float) override { c->start = Clock::now(); }
};
struct StepEnd : EngineSystem {
    StepClock* c;
    explicit StepEnd(StepClock* clock) : c(clock) {}
    void OnFixedStep(Engine&, float) override {
        c->steps.push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - c->start).count());
    }
};

void BM_TenRagdollsOnPlayground(benchmark::State& state) {
    double meanSum = 0, worst = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StepClock clock;
        auto engine = std::make_unique<Engine>(3);
        Engine& e = *engine;
        VoxelParser::SetPackageDataFolder(e, TY_ASSET_BUILD_DIR);
        e.AddSystem(std::make_unique<Input>());
        e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
        e.AddSystem(std::make_unique<StepBegin>(&clock));
        PhysicsWorld::Get(e);
        e.AddSystem(std::make_unique<StepEnd>(&clock));
        TweenSystem::Get(e);
        content::RegisterScenes(e);
        e.LoadSceneNow("Playground");
        e.Frame(1.0 / 60.0);
        GameObject* tmpl = content::CharacterTemplates(e)[0];
        std::vector<PlayerController*> players;
        for (int i = 0; i < 10; ++i) {
            GameObject* g = e.Instantiate(*tmpl, {-9.0f + 2.0f * static_cast<float>(i), 0, 2},
                                          Quaternion::identity());
            players.push_back(g->GetComponent<PlayerController>());
        }
        e.Frame(1.0 / 60.0);
        for (auto* p : players) p->ActiveRagdoll();
        clock.steps.clear();
        state.ResumeTiming();
        for (int f = 0; f < 600; ++f) e.Frame(1.0 / 60.0);
        state.PauseTiming();
        double sum = 0;
        for (double s : clock.steps) sum += s;
        meanSum += clock.steps.empty() ? 0 : sum / static_cast<double>(clock.steps.size());
        worst = std::max(worst, clock.steps.empty()
                                    ? 0.0
                                    : *std::max_element(clock.steps.begin(), clock.steps.end()));
        ++runs;
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["step_mean_us"] = meanSum / runs;
    state.counters["step_worst_us"] = worst;
}
BENCHMARK(BM_TenRagdollsOnPlayground)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
