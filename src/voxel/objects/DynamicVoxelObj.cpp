#include "voxel/objects/DynamicVoxelObj.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/jobs/JobSystem.h"
#include "voxel/data/VoxelJob.h"
#include "voxel/data/VoxelManager.h"
#include "voxel/jobs/Fragmenters.h"
#include "voxel/objects/SmallDebris.h"

namespace ty {

using DestructionMode = DynSettings::DestructionMode;

// The jobs, the stage flags and lastDestructionPoint are left at their defaults: a copy has no
// request in progress and builds its own jobs in CreateJobs.
DynamicVoxelObj::DynamicVoxelObj(const DynamicVoxelObj& o)
    : Behaviour(o),
      dynamicSettings(o.dynamicSettings),
      onVoxelDestruction(o.onVoxelDestruction),
      onVoxelsRemoved(o.onVoxelsRemoved),
      onFragmentSpawned(o.onFragmentSpawned) {}

DynamicVoxelObj::~DynamicVoxelObj() {
    if (fragmenter) fragmenter->Dispose();
    if (destructor) destructor->Dispose();
}

void DynamicVoxelObj::VisitRefs(RefRemapper& r) {
    IsolatedVoxelObj::VisitRefs(r);
    onVoxelDestruction.VisitRefs(r);
    onVoxelsRemoved.VisitRefs(r);
    onFragmentSpawned.VisitRefs(r);
}

bool DynamicVoxelObj::AssertVoxelObject() {
    if (!dynamicSettings) {
        Log::Error("No dynamic Voxel object settings assigned! (" + gameObject().name + ")");
        return false;
    }
    return IsolatedVoxelObj::AssertVoxelObject();
}

void DynamicVoxelObj::CreateJobs() {
    IsolatedVoxelObj::CreateJobs();
    if (!voxelData || !dynamicSettings) return;
    if (!destructor)
        destructor = std::make_unique<VoxelDestructor>(JobSystem::Of(engine()), voxelData->length);
    if (!fragmenter && dynamicSettings->destructionMode != DestructionMode::Remove)
        fragmenter = MakeFragmenter(dynamicSettings->destructionMode, *voxelData);
}

std::unique_ptr<IFragmenter> DynamicVoxelObj::MakeFragmenter(DestructionMode mode,
                                                             const VoxelData& data) {
    switch (mode) {
        case DestructionMode::SingleFragment:
            return std::make_unique<SingleFragmenter>(JobSystem::Of(engine()), data);
        case DestructionMode::SphereBasedFragments:
            return std::make_unique<SphereFragmenter>(JobSystem::Of(engine()), data, &random());
        case DestructionMode::VoxelFragment:
            return std::make_unique<VoxelFragmenter>(JobSystem::Of(engine()), data, &random());
        default:
            return nullptr;
    }
}

void DynamicVoxelObj::SpawnParticle(const std::vector<Color>& colors, Transform* parent) {
    if (auto* sink = engine().FindObjectOfType<VoxelParticleSink>())
        sink->SpawnParticle(colors, parent);
}

void DynamicVoxelObj::QuickSetup(VoxelManager* manager) {
    IsolatedVoxelObj::QuickSetup(manager);
    if (manager) dynamicSettings = manager->standardDynamicSettings;
}

void DynamicVoxelObj::DisposeAll() {
    DisposeAndReset(destructor);
    DisposeAndReset(fragmenter);
    IsolatedVoxelObj::DisposeAll();
}

void DynamicVoxelObj::DestroyVoxObj() {
    destructionActive = false;
    fragmenterActive = false;
    IsolatedVoxelObj::DestroyVoxObj();
}

bool DynamicVoxelObj::AddDestruction(std::shared_ptr<DestructionData> data,
                                     const FragmenterSettings& fragmenterSettings,
                                     Transform* parent) {
    // Checked before the event, so listeners never hear of a request that is refused as busy or
    // invalid.
    if (destructionActive || fragmenterActive || fragmentProcessingActive) return false;
    if (!isValidObject || !data || !data->IsValidData()) return false;
    VoxDestructionEventArgs args;
    args.DestructionDate = data;
    onVoxelDestruction.Invoke(this, args);
    if (args.BlockDestruction) return false;

    // lockIsolatorRun keeps a new isolation pass from starting while the destructor works on the
    // grid; lockIsolatorRebuild keeps a pass already running from asking for a mesh.
    // EndDestruction lifts both.
    lockIsolatorRun = lockIsolatorRebuild = true;
    // Taken now because the routine overwrites data->start with voxel-space coordinates.
    lastDestructionPoint = data->start;
    destructionActive = true;
    if (isActiveAndEnabled())
        StartCoroutine(
            DestructionRoutine(std::move(data), fragmenterSettings, Ref<Transform>(parent)));
    return true;
}

bool DynamicVoxelObj::AddDestruction_Sphere(Vector3 position, float sphereRadius,
                                            const FragmenterSettings& fragmenterSettings) {
    return AddDestruction(
        std::make_shared<DestructionData>(DestructionData::DestructionType::Sphere, position,
                                          Vector3(0, 0, 0), sphereRadius),
        fragmenterSettings);
}

bool DynamicVoxelObj::AddDestruction_Cube(Vector3 position, float cubeHalfExtends,
                                          const FragmenterSettings& fragmenterSettings) {
    return AddDestruction(
        std::make_shared<DestructionData>(DestructionData::DestructionType::Cube, position,
                                          Vector3(0, 0, 0), cubeHalfExtends),
        fragmenterSettings);
}

bool DynamicVoxelObj::AddDestruction_Line(Vector3 start, Vector3 end, float radius,
                                          const FragmenterSettings& fragmenterSettings) {
    return AddDestruction(std::make_shared<DestructionData>(DestructionData::DestructionType::Line,
                                                            start, end, radius),
                          fragmenterSettings);
}

// The flags are cleared here because a stopped routine no longer reaches its own clean-up.
// fragmenterActive stays set, so FrameStep can still collect a fragmenting job that was under way.
void DynamicVoxelObj::OnDisable() {
    IsolatedVoxelObj::OnDisable();
    if (destructionActive) EndDestruction();
    fragmentProcessingActive = false;
}

void DynamicVoxelObj::EndDestruction() {
    destructionActive = false;
    lockIsolatorRun = lockIsolatorRebuild = false;
}

Routine DynamicVoxelObj::DestructionRoutine(std::shared_ptr<DestructionData> data,
                                            FragmenterSettings settings, Ref<Transform> parent) {
    const uint64_t gen = generation_;
    if (!destructor) CreateJobs();
    if (!destructor || !voxelData || !dynamicSettings) {
        EndDestruction();
        co_return;
    }
    data->start = WorldToVoxelSpace(data->start);
    if (data->destructionType == DestructionData::DestructionType::Line)
        data->end = WorldToVoxelSpace(data->end);

    destructor->Prepare(*data);
    // At least one frame: a request is never finished inside the call that made it.
    do {
        co_await NextFrame{};
        if (gen != generation_) {  // the grid was replaced or cleared meanwhile
            EndDestruction();
            co_return;
        }
    } while (!destructor->isFinished());
    const NativeList<int>& list = destructor->GetData();
    const std::span<const int> removed(list.Data(), static_cast<size_t>(list.Length()));
    const int count = static_cast<int>(removed.size());

    const DestructionMode mode = dynamicSettings->destructionMode;
    FragmenterSettings fragmentSettings = settings;
    switch (mode) {
        case DestructionMode::Remove: {
            std::vector<Color> colors;
            const NativeArray<Color>& palette = voxelData->palette;
            for (int i : removed) {
                const int c = voxelData->voxels[i].color;
                if (c >= palette.Length()) continue;
                if (std::find(colors.begin(), colors.end(), palette[c]) == colors.end())
                    colors.push_back(palette[c]);
            }
            SpawnParticle(colors, parent.get());
            if (!voxelData->ActiveCountLarger(count)) {
                objectDestructionRequested = true;
                destructionActive = false;
                co_return;
            }
            break;
        }
        case DestructionMode::SphereBasedFragments: {
            const SphereFragmenterData s = std::holds_alternative<SphereFragmenterData>(settings)
                                               ? std::get<SphereFragmenterData>(settings)
                                               : dynamicSettings->defaultSphereSettings;
            if (!voxelData->ActiveCountLarger(s.minSphereRadius) && count > s.minSphereRadius) {
                objectDestructionRequested = true;
                destructionActive = false;
                co_return;
            }
            fragmentSettings = s;
            break;
        }
        case DestructionMode::VoxelFragment:
            fragmentSettings = std::holds_alternative<VoxelFragmenterData>(settings)
                                   ? std::get<VoxelFragmenterData>(settings)
                                   : dynamicSettings->defaultVoxelSettings;
            break;
        case DestructionMode::SingleFragment:
            break;
    }

    if (mode != DestructionMode::Remove && fragmenter) {
        fragmenter->StartFragmenting(*voxelData, removed, fragmentSettings);
        fragmenterActive = true;
    }
    voxelData->EmptyCells(removed);
    onVoxelsRemoved.Invoke(removed);

    EndDestruction();
    if (!removed.empty()) {
        meshRegenerationRequested = true;
        if (isolationMode() != IsoSettings::IsolationMode::None) isolatorRequested = true;
    }
}

bool DynamicVoxelObj::FrameStep() {
    const bool valid = IsolatedVoxelObj::FrameStep();
    if (fragmenterActive && fragmenter && fragmenter->IsFinished()) {
        // The stage passes from one flag to the next before the routine starts, so AddDestruction
        // finds no gap in which it could slip in a request.
        fragmenterActive = false;
        fragmentProcessingActive = true;
        StartCoroutine(FragmentSpawningRoutine());
    }
    return valid;
}

Routine DynamicVoxelObj::FragmentSpawningRoutine() {
    const uint64_t gen = generation_;
    if (!voxelData || !fragmenter) {
        fragmentProcessingActive = false;
        co_return;
    }
    std::vector<Vector3> positions;
    std::vector<std::unique_ptr<VoxelData>> fragments;
    {
        ScopedTiming timing(engine().frameStats().voxelMain);
        fragments = fragmenter->CreateFragments(*voxelData, positions);
    }
    const bool voxelDebris = fragmenter->UseVoxelFragments();
    const std::shared_ptr<const DynSettings> settings = dynamicSettings;
    co_await NextFrame{};
    if (gen != generation_ || !settings) {
        fragmentProcessingActive = false;
        co_return;
    }
    const int perFrame = settings->maxFragmentsPerFrame;
    const Quaternion rotation = transform().rotation();
    const float voxelSize = GetSingleVoxelSize();
    auto pause = [perFrame](size_t i) {
        return perFrame > 0 && i != 0 && i % size_t(perFrame) == 0;
    };

    if (!fragments.empty()) {
        for (size_t i = 0; i < fragments.size() && i < positions.size(); ++i) {
            if (GameObject* obj = SpawnFragment(settings->fragmentTemplate.get(),
                                                std::move(fragments[i]), positions[i], false))
                onFragmentSpawned.Invoke(obj);
            if (pause(i)) {
                co_await NextFrame{};
                if (gen != generation_) break;
            }
        }
    } else if (!positions.empty() && voxelDebris) {
        GameObject* tmpl = settings->voxelTemplate.get();
        for (size_t i = 0; i < positions.size() && tmpl; ++i) {
            GameObject* obj = SpawnFromTemplate(*tmpl, VoxelToWorldSpace(positions[i]), rotation);
            obj->transform().SetParent(fragmentParent.get(), true);
            obj->transform().setLocalScale(Vector3(voxelSize, voxelSize, voxelSize));
            MarkSmallDebris(*obj, 1);
            onFragmentSpawned.Invoke(obj);
            if (pause(i)) {
                co_await NextFrame{};
                if (gen != generation_) break;
            }
        }
    }
    fragmentProcessingActive = false;
}

}  // namespace ty
