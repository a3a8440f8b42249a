// One car's physics, and its skid marks. The step: the game's car on a static
// floor, driven in a handbrake slide round a circle (throttle, steer and the
// handbrake in turns, so marks, smoke and sounds all run), one fixed step per
// frame; counters are the heap allocations per step once warmed up. The marks:
// a wheel dragging a streak round the 2048-section ring, one section per call.
#include "content/Cars.h"

#include <benchmark/benchmark.h>

#include <cmath>

#include "CountingAllocator.h"
#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "vehicles/RoadgripVehicleController.h"
#include "vehicles/Skidmarks.h"

using bench::gAllocations;
using namespace ty;

namespace {

constexpr float kDt = 0.02f;

// Throttle, then a handbrake slide, then throttle out of it, over and over.
void Pedals(RoadgripVehicleController& car, int frame) {
    const int phase = frame % 150;
    car.isActive = true;
    car.CanAccelerate = true;
    car.steerInput = phase < 60 ? 0.2f : -0.8f;
    car.accelerationInput = phase < 60 || phase >= 100 ? 1.0f : 0.0f;
    car.handbrakeInput = phase >= 60 && phase < 100 ? 1.0f : 0.0f;
}

void BM_CarPhysicsStep(benchmark::State& state) {
    Engine e;
    e.time().fixedDeltaTime = kDt;
    GameObject* floor = e.CreateGameObject("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->setSize({2000, 1, 2000});
    GameObject* tmpl = content::CarTemplate(e, content::kSedanId);
    auto* car = e.Instantiate(*tmpl->GetComponent<RoadgripVehicleController>(), {0, 1.2f, 0},
                              Quaternion::identity());
    int frame = 0;
    // Long enough for the smoke, the marks and every buffer to reach their steady size.
    for (; frame < 600; ++frame) {
        Pedals(*car, frame);
        e.Frame(kDt);
    }
    const long before = gAllocations.load();
    long steps = 0;
    for (auto _ : state) {
        // The input latch would overwrite these each frame; set them just before it.
        Pedals(*car, frame++);
        e.Frame(kDt);
        ++steps;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(steps);
    state.counters["skid_sections"] = car->skidMarks->GetComponent<Skidmarks>()->markIndex;
}
BENCHMARK(BM_CarPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_AddSkidMark(benchmark::State& state) {
    Engine e;
    auto* marks = e.CreateGameObject("Marks")->AddComponent<Skidmarks>();
    e.Frame(0.0);  // builds the ring and the mesh streams
    const Vector3 up = Vector3::up();
    int last = -1;
    float angle = 0.0f;
    const long before = gAllocations.load();
    long calls = 0;
    for (auto _ : state) {
        // 0.3 m steps round a 20 m circle: every call writes a section.
        angle += 0.3f / 20.0f;
        last = marks->AddSkidMark({20.0f * std::cos(angle), 0, 20.0f * std::sin(angle)}, up, 0.8f,
                                  last);
        benchmark::DoNotOptimize(last);
        ++calls;
    }
    state.counters["allocs_per_mark"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(calls);
}
BENCHMARK(BM_AddSkidMark);

// One upload of the whole ring, as the marks do at most once a frame.
void BM_UploadSkidMarks(benchmark::State& state) {
    Engine e;
    auto* marks = e.CreateGameObject("Marks")->AddComponent<Skidmarks>();
    e.Frame(0.0);
    int last = -1;
    for (int i = 0; i < Skidmarks::MaxSkidMarks; ++i)
        last = marks->AddSkidMark({0.3f * static_cast<float>(i % 200), 0, 0.0f}, Vector3::up(),
                                  0.8f, i % 200 == 0 ? -1 : last);
    const long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        marks->meshUpdated = true;
        e.Frame(0.0);
        ++frames;
    }
    state.counters["allocs_per_upload"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_UploadSkidMarks)->Unit(benchmark::kMicrosecond);

}  // namespace
