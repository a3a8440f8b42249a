// A fight on the Playground: 20 enemies standing, then knocked over together,
// while 50 plungers stay in flight or stuck (refired from their pool as they
// run out) and 10 balloons stay tied to the fallen. Run on one thread (inline
// jobs). Counters: the physics step's worst, p99 and mean in microseconds over
// the fight, and the heap allocations per shot in its second half (every
// allocation in those frames, divided by the shots fired).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "CountingAllocator.h"
#include "content/Enemies.h"
#include "content/Scenes.h"
#include "content/Weapons.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/RagdollController.h"
#include "game/weapons/BalloonGun.h"
#include "game/weapons/Launch.h"
#include "game/weapons/ProjectilePool.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/jobs/JobSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "voxel/data/VoxelParser.h"

using bench::gAllocations;

using namespace ty;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kEnemies = 20, kShots = 50, kBalloons = 10;
constexpr int kStandFrames = 60, kFightFrames = 600;

struct Fight {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(11);
    Engine& e = *engine;
    std::vector<Enemy*> enemies;
    ProjectilePool* plungers = nullptr;
    BalloonGun* balloons = nullptr;
    uint32_t lcg = 17;
    long shots = 0;

    float Unit() {
        lcg = lcg * 1664525u + 1013904223u;
        return static_cast<float>(lcg >> 8) / static_cast<float>(1u << 24);
    }

    Fight() {
        JobSystem::Configure(e, {.runInline = true});
        VoxelParser::SetPackageDataFolder(e, TY_ASSET_BUILD_DIR);
        e.AddSystem(std::make_unique<Input>());
        e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
        PhysicsWorld::Get(e);
        TweenSystem::Get(e);
        content::RegisterScenes(e);
        e.LoadSceneNow("Playground");
        e.Frame(kFrame);
        const std::vector<GameObject*> looks = content::EnemyTemplates(e);
        for (int i = 0; i < kEnemies; ++i) {
            const Vector3 at{-9.0f + 2.0f * static_cast<float>(i % 10), 0, 2.0f + 2.5f * (i / 10)};
            GameObject* g = e.Instantiate(*looks[static_cast<size_t>(i) % looks.size()], at,
                                          Quaternion::identity());
            enemies.push_back(g->GetComponentInChildren<Enemy>());
        }
        const std::vector<GameObject*> weapons = content::WeaponTemplates(e);
        plungers =
            e.Instantiate(*weapons[content::kPlungerGunId], {0, 3, -6}, Quaternion::identity())
                ->GetComponent<ProjectilePool>();
        balloons =
            e.Instantiate(*weapons[content::kBalloonGunId], {0, 3, -6}, Quaternion::identity())
                ->GetComponentInChildren<BalloonGun>();
        e.Frame(kFrame);
    }

    void KnockOverAll() {
        for (Enemy* en : enemies)
            if (RagdollController* rc = en->_RagdollController.get())
                LaunchRagdoll(*rc, {(Unit() - 0.5f) * 4.0f, 3.0f + 2.0f * Unit(), 6.0f});
    }

    // Plungers from a ring around the enemies, aimed at them, until 50 are out.
    void KeepShotsOut() {
        for (int n = plungers->active(); n < kShots; ++n) {
            const float a = Unit() * 6.2831853f;
            const Vector3 from{8.0f * std::cos(a), 1.0f + 2.0f * Unit(), 3.0f + 8.0f * std::sin(a)};
            const Vector3 to{(Unit() - 0.5f) * 18.0f, 0.5f, 2.0f + 2.5f * Unit()};
            const Vector3 dir = UnitTowards(from, to);
            GameObject* p = plungers->Take(from, Quaternion::LookRotation(dir));
            p->GetComponent<Rigidbody>()->AddForce(dir * (0.4f * 35.0f), ForceMode::Impulse);
            ++shots;
        }
    }

    void KeepBalloonsUp() {
        ProjectilePool* pool = balloons->balloonTemplate.get();
        for (int n = pool->active(); n < kBalloons; ++n) {
            Enemy* en = enemies[static_cast<size_t>(Unit() * kEnemies) % enemies.size()];
            auto* bone = en->_RagdollController->GetComponentInChildren<Rigidbody>();
            balloons->SpawnBalloon(bone->transform().position(), bone);
        }
    }
};

void BM_CombatOnPlayground(benchmark::State& state) {
    std::vector<double> steps;
    double allocsPerShot = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fight f;
        PhysicsWorld& world = PhysicsWorld::Get(f.e);
        for (int i = 0; i < kStandFrames; ++i) f.e.Frame(kFrame);
        state.ResumeTiming();
        f.KnockOverAll();
        long allocsAtHalf = 0, shotsAtHalf = 0;
        for (int i = 0; i < kFightFrames; ++i) {
            if (i == kFightFrames / 2) {
                allocsAtHalf = gAllocations.load();
                shotsAtHalf = f.shots;
            }
            f.KeepShotsOut();
            if (i >= 30) f.KeepBalloonsUp();  // once they are down
            const PhysicsWorld::StepClock before = world.stepClock();
            f.e.Frame(kFrame);
            const PhysicsWorld::StepClock& after = world.stepClock();
            if (after.steps > before.steps)
                steps.push_back(1e6 * (after.seconds - before.seconds) /
                                static_cast<double>(after.steps - before.steps));
        }
        allocsPerShot += static_cast<double>(gAllocations.load() - allocsAtHalf) /
                         static_cast<double>(std::max(1L, f.shots - shotsAtHalf));
        ++runs;
        state.PauseTiming();
        f.engine.reset();
        state.ResumeTiming();
    }
    std::sort(steps.begin(), steps.end());
    double sum = 0;
    for (double s : steps) sum += s;
    state.counters["step_worst_us"] = steps.empty() ? 0.0 : steps.back();
    state.counters["step_p99_us"] =
        steps.empty() ? 0.0 : steps[std::min(steps.size() - 1, steps.size() * 99 / 100)];
    state.counters["step_mean_us"] = steps.empty() ? 0.0 : sum / static_cast<double>(steps.size());
    state.counters["allocs_per_shot"] = allocsPerShot / runs;
}
BENCHMARK(BM_CombatOnPlayground)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
