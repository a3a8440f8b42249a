// One car's physics, and its skid marks. The step: the game's car on a static
// floor, driven in a handbrake slide round a circle (throttle, steer and the
// handbrake in turns, so marks, smoke and sounds all run), one fixed step per
// frame; counters are the heap allocations per step once warmed up. The marks:
// a wheel dragging a streak round the 2048-section ring, one section per call.
#include "content/Cars.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "CountingAllocator.h"
#include "content/GameLayers.h"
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
    content::RegisterGameLayers(e.layers());  // the car's parked and driven layers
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

// Ten cars sliding round their own circles over a field of low speed bumps, marks
// and smoke on: the worst single frame (one physics step) and the allocations per
// frame once everything has reached its steady size.
void BM_TenCarsOnBumps(benchmark::State& state) {
    constexpr int kCars = 10;
    constexpr float kSpacing = 40.0f;
    Engine e;
    content::RegisterGameLayers(e.layers());  // the car's parked and driven layers
    e.time().fixedDeltaTime = kDt;
    GameObject* floor = e.CreateGameObject("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->setSize({2000, 1, 2000});
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (float x = -30; x < kCars * kSpacing; x += 4.0f)
        for (float z = -40; z < 40; z += 4.0f) {
            GameObject* bump = e.CreateGameObject("Bump");
            bump->transform().SetPositionAndRotation({x + next() * 2, 0.0f, z + next() * 2},
                                                     Quaternion::Euler(0, next() * 180, 0));
            bump->AddComponent<BoxCollider>()->setSize({2.0f, 0.1f + 0.1f * next(), 0.6f});
        }
    GameObject* tmpl = content::CarTemplate(e, content::kSedanId);
    std::vector<RoadgripVehicleController*> cars;
    for (int i = 0; i < kCars; ++i)
        cars.push_back(e.Instantiate(*tmpl->GetComponent<RoadgripVehicleController>(),
                                     {static_cast<float>(i) * kSpacing, 1.4f, 0},
                                     Quaternion::identity()));
    int frame = 0;
    auto drive = [&] {
        for (int i = 0; i < kCars; ++i) Pedals(*cars[static_cast<size_t>(i)], frame + 15 * i);
        e.Frame(kDt);
        ++frame;
    };
    for (int i = 0; i < 600; ++i) drive();
    // Room for every frame's time up front, so keeping them allocates nothing.
    std::vector<double> ms;
    ms.reserve(1 << 20);
    const long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        drive();
        if (ms.size() < ms.capacity())
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
        ++frames;
    }
    std::sort(ms.begin(), ms.end());
    // The worst frame, and the 99th percentile that a busy shared machine disturbs less.
    state.counters["worst_step_ms"] = ms.empty() ? 0.0 : ms.back();
    state.counters["p99_step_ms"] = ms.empty() ? 0.0 : ms[ms.size() * 99 / 100];
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
    int marks = 0;
    for (RoadgripVehicleController* c : cars)
        marks += c->skidMarks->GetComponent<Skidmarks>()->markIndex;
    state.counters["skid_sections"] = marks;
}
BENCHMARK(BM_TenCarsOnBumps)->Unit(benchmark::kMicrosecond);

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

// A frame of a car sliding on all four wheels over a full ring: a new section per
// wheel, then the once-a-frame upload.
void BM_UploadSkidMarks(benchmark::State& state) {
    Engine e;
    auto* marks = e.CreateGameObject("Marks")->AddComponent<Skidmarks>();
    e.Frame(0.0);
    int last[4] = {-1, -1, -1, -1};
    long step = 0;
    auto slide = [&] {
        const float along = 0.3f * static_cast<float>(step++ % 4000);
        for (int w = 0; w < 4; ++w)
            last[w] = marks->AddSkidMark({static_cast<float>(w), 0, along}, Vector3::up(), 0.8f,
                                         along == 0.0f ? -1 : last[w]);
    };
    for (int i = 0; i < Skidmarks::MaxSkidMarks; ++i) slide();
    e.Frame(0.0);
    const long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        slide();
        e.Frame(0.0);
        ++frames;
    }
    state.counters["allocs_per_upload"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_UploadSkidMarks)->Unit(benchmark::kMicrosecond);

}  // namespace
