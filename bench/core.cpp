// Engine core costs: copying a character-sized hierarchy, a frame of updates, and
// what timing a stage costs against the same work untimed.
#include "platform/core/Core.h"

#include <benchmark/benchmark.h>

using namespace ty;

namespace {

// VisitRefs passes both refs to the remapper, so reference handling is part of what a copy of this
// component costs. Update only bumps a float, which leaves the frame benchmark measuring mostly
// the engine's own dispatch.
struct Payload : Behaviour<Payload> {
    Ref<Transform> target;
    Ref<Payload> peer;
    float value = 1.0f;
    void VisitRefs(RefRemapper& r) override {
        r(target);
        r(peer);
    }
    void Update() override { value += 0.001f; }
};

// 50 objects (a root with 7 branches of 7), 10 components each, refs between them.
GameObject* BuildHierarchy(Engine& e) {
    GameObject* root = e.templates().Create("Bench");
    std::vector<GameObject*> all{root};
    for (int b = 0; b < 7; ++b) {
        GameObject* parent = root;
        // parent is replaced by each new object, so a branch is a chain seven levels deep, not
        // seven siblings. The total is 1 + 7 * 7 = 50 objects.
        for (int d = 0; d < 7; ++d) {
            parent = e.CreateGameObject("n", &parent->transform());
            all.push_back(parent);
        }
    }
    for (size_t i = 0; i < all.size(); ++i)
        for (int c = 0; c < 10; ++c) {
            auto* p = all[i]->AddComponent<Payload>();
            // Each target is the next object in creation order, and the modulo wraps object 49
            // back to the root, so the refs cross from one branch to the next.
            p->target = Ref<Transform>(&all[(i + 1) % all.size()]->transform());
            p->peer = Ref<Payload>(all[(i * 7) % all.size()]->GetComponent<Payload>());
        }
    return root;
}

void BM_Instantiate50x10(benchmark::State& state) {
    Engine e;
    GameObject* tmpl = BuildHierarchy(e);
    for (auto _ : state) {
        GameObject* copy = e.Instantiate(*tmpl, Vector3{}, Quaternion::identity());
        benchmark::DoNotOptimize(copy);
        // Destroying the copy and running a zero-length frame happen with the timer stopped, so
        // the reported time is that of Instantiate.
        state.PauseTiming();
        e.Destroy(copy);
        e.Frame(0.0);
        state.ResumeTiming();
    }
    // 50 objects times 10 components, so the item rate counts components copied.
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Instantiate50x10)->Unit(benchmark::kMicrosecond);

void BM_FrameWith5000Components(benchmark::State& state) {
    Engine e;
    GameObject* tmpl = BuildHierarchy(e);
    // Ten copies of 500 components give the 5000 in the benchmark's name. The frame that follows
    // keeps any first-frame work on the new copies out of the timed loop.
    for (int i = 0; i < 10; ++i) e.Instantiate(*tmpl);
    e.Frame(1.0 / 60.0);
    for (auto _ : state) e.Frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameWith5000Components)->Unit(benchmark::kMicrosecond);

// A small piece of work, about the size of applying one fragment's mesh bookkeeping.
float SmallWork(float x) {
    for (int i = 0; i < 64; ++i) x = x * 0.999f + 0.5f;
    return x;
}

void BM_SmallWork(benchmark::State& state) {
    float x = 1.0f;
    for (auto _ : state) benchmark::DoNotOptimize(x = SmallWork(x));
}
BENCHMARK(BM_SmallWork);

// The same work inside a ScopedTiming, as the physics step and voxel objects use it.
void BM_SmallWorkTimed(benchmark::State& state) {
    TimingSeries series(TimingSeries::Kind::PerFrame);
    float x = 1.0f;
    for (auto _ : state) {
        ScopedTiming timing(series);
        benchmark::DoNotOptimize(x = SmallWork(x));
    }
}
BENCHMARK(BM_SmallWorkTimed);

}  // namespace
