// Frames from AddDestruction to the new mesh on screen and to the new collider
// swapped in, for a 24 x 16 x 4 wall cut by a radius-3 sphere (the props' cut)
// with threaded collider baking. Frames are either paced like a 60 Hz game
// (the main thread idles between frames, so workers finish in the
// background) or run back to back. Counters: frames_to_mesh, frames_to_collider.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty {
namespace {

void BM_FramesFromDestructionToMeshAndCollider(benchmark::State& state) {
    const auto pause = std::chrono::microseconds(state.range(0));
    Engine e(1);
    PhysicsWorld::Get(e);
    auto mesh = std::make_shared<MeshSettingsObj>();
    mesh->useThreadedCollisionBaking = true;
    auto iso = std::make_shared<IsoSettings>();
    iso->isolationMode = IsoSettings::IsolationMode::None;
    auto dyn = std::make_shared<DynSettings>();
    dyn->destructionMode = DynSettings::DestructionMode::Remove;

    GameObject* g = e.CreateGameObject("wall");
    GameObject* child = e.CreateGameObject("Voxel Mesh", &g->transform());
    auto* obj = g->AddComponent<DynamicVoxelObj>();
    obj->targetFilter = Ref<MeshFilter>(child->AddComponent<MeshFilter>());
    auto* mc = child->AddComponent<MeshCollider>();
    obj->targetCollider = Ref<Collider>(mc);
    obj->meshSettings = mesh;
    obj->isoSettings = iso;
    obj->dynamicSettings = dyn;
    obj->objectScale = 0.1f;
    auto fresh = [&] {
        const Vector3Int size(24, 16, 4);
        std::vector<Voxel> cells(size_t(size.x) * size.y * size.z, Voxel(0, 1));
        const Color palette[1] = {Color(0.7f, 0.3f, 0.2f, 1)};
        obj->AssignVoxelData(std::make_unique<VoxelData>(cells, palette, size), false);
    };
    auto frame = [&] {
        e.Frame(1.0 / 60.0);
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
    };
    auto idle = [&] {
        return !obj->meshRegenerationActive && !obj->meshRegenerationRequested &&
               !obj->colliderBakeActive && !obj->colliderBakeRequested && !obj->destructionActive;
    };
    fresh();
    while (!(idle() && mc->bakedMesh())) frame();

    int64_t meshFrames = 0, colliderFrames = 0, cuts = 0;
    int step = 0;
    for (auto _ : state) {
        if (obj->ActiveVoxelCount() < 1200) {
            state.PauseTiming();
            while (obj->meshRegenerationActive) frame();
            fresh();
            while (!(idle() && mc->bakedMesh())) frame();
            state.ResumeTiming();
        }
        const std::shared_ptr<Mesh> shown = obj->targetFilter->mesh;
        const std::shared_ptr<BakedMesh> baked = mc->bakedMesh();
        const Vector3 at((step * 7) % 24, (step * 5) % 16, 0);
        ++step;
        if (!obj->AddDestruction_Sphere(obj->VoxelToWorldSpace(at), 3)) {
            state.SkipWithError("request refused");
            break;
        }
        int frames = 0, toMesh = 0;
        while (mc->bakedMesh() == baked) {
            frame();
            ++frames;
            if (!toMesh && obj->targetFilter->mesh != shown) toMesh = frames;
        }
        while (!idle()) frame();
        meshFrames += toMesh;
        colliderFrames += frames;
        ++cuts;
    }
    if (cuts > 0) {
        state.counters["frames_to_mesh"] = double(meshFrames) / double(cuts);
        state.counters["frames_to_collider"] = double(colliderFrames) / double(cuts);
    }
}
// Paced at 16 ms per frame, and back to back.
BENCHMARK(BM_FramesFromDestructionToMeshAndCollider)
    ->Arg(16000)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramesFromDestructionToMeshAndCollider)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ty
