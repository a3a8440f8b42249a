#include "voxel/objects/IsolatedVoxelObj.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/jobs/JobSystem.h"
#include "voxel/data/VoxelJob.h"
#include "voxel/data/VoxelManager.h"
#include "voxel/jobs/CCL_Isolator.h"
#include "voxel/jobs/IsolationProcessor.h"
#include "voxel/objects/SmallDebris.h"

namespace ty {

// Jobs and progress flags are not copied, since they belong to the source's grid.
IsolatedVoxelObj::IsolatedVoxelObj(const IsolatedVoxelObj& o)
    : Behaviour(o),
      isoSettings(o.isoSettings),
      isolationOrigin(o.isolationOrigin),
      fragmentParent(o.fragmentParent),
      onIsolationFragmentCreated(o.onIsolationFragmentCreated),
      onIsolationDataReturned(o.onIsolationDataReturned) {}

IsolatedVoxelObj::~IsolatedVoxelObj() {
    if (isolationProcessor) isolationProcessor->Dispose();
    if (isolator) isolator->Dispose();
}

void IsolatedVoxelObj::VisitRefs(RefRemapper& r) {
    VoxelObjBase::VisitRefs(r);
    r(fragmentParent);
    onIsolationFragmentCreated.VisitRefs(r);
    onIsolationDataReturned.VisitRefs(r);
}

bool IsolatedVoxelObj::AssertVoxelObject() {
    if (!isoSettings) {
        Log::Error("No isolation settings assigned! (" + gameObject().name + ")");
        return false;
    }
    return VoxelObjBase::AssertVoxelObject();
}

void IsolatedVoxelObj::CreateJobs() {
    VoxelObjBase::CreateJobs();
    // Mode None needs neither job, and the processor is built in Fragment mode alone; FrameStep
    // and FinishIsolation therefore test the pointers.
    if (!voxelData || isolationMode() == IsoSettings::IsolationMode::None) return;
    if (!isolator) isolator = MakeIsolator(isolationOrigin, *voxelData);
    if (isolationMode() == IsoSettings::IsolationMode::Fragment && !isolationProcessor)
        isolationProcessor = MakeIsolationProcessor(*voxelData);
}

std::unique_ptr<IVoxIsolation> IsolatedVoxelObj::MakeIsolator(IsoSettings::IsolationOrigin origin,
                                                              const VoxelData& data) {
    return std::make_unique<CCL_Isolator>(JobSystem::Of(engine()), origin, data);
}

std::unique_ptr<IIsolationProcessor> IsolatedVoxelObj::MakeIsolationProcessor(
    const VoxelData& data) {
    return std::make_unique<IsolationProcessor>(JobSystem::Of(engine()), data);
}

void IsolatedVoxelObj::QuickSetup(VoxelManager* manager) {
    VoxelObjBase::QuickSetup(manager);
    if (!manager) return;
    isoSettings = manager->standardIsolationSettings;
    fragmentParent = manager->fragmentParent;
}

void IsolatedVoxelObj::DisposeAll() {
    DisposeAndReset(isolationProcessor);
    DisposeAndReset(isolator);
    VoxelObjBase::DisposeAll();
}

// Clearing the flags first keeps FrameStep from collecting the result of a pass that was still
// running.
void IsolatedVoxelObj::DestroyVoxObj() {
    isolatorActive = false;
    isolationProcessorActive = false;
    isolatorRequested = false;
    VoxelObjBase::DestroyVoxObj();
}

void IsolatedVoxelObj::Start() {
    VoxelObjBase::Start();
    if (isValidObject && isoSettings && isoSettings->runIsolationOnStart &&
        isolationMode() != IsoSettings::IsolationMode::None)
        isolatorRequested = true;
}

bool IsolatedVoxelObj::FrameStep() {
    if (!VoxelObjBase::FrameStep()) return false;
    if (isolatorRequested && !isolatorActive && !isolationProcessorActive && !lockIsolatorRun &&
        isolationMode() != IsoSettings::IsolationMode::None) {
        // Cleared as the pass starts, so a request made while it runs stays set and leads to
        // another pass afterwards.
        isolatorRequested = false;
        if (isolator && voxelData) {
            isolatorActive = true;
            isolator->Begin(*voxelData);
        }
    }
    if (isolatorActive && isolator && isolator->IsFinished()) FinishIsolation();
    if (isolationProcessorActive && isolationProcessor && isolationProcessor->ProcessorCompleted())
        FinishFragmentProcessing();
    return true;
}

void IsolatedVoxelObj::FinishIsolation() {
    const NativeArray<uint16_t>& labels = isolator->GetResults();
    if (voxelData && labels.Length() == voxelData->voxels.Length())
        VoxelOverride{voxelData.get(), labels}.Execute();
    onIsolationDataReturned.Invoke(labels);
    if (isolationMode() == IsoSettings::IsolationMode::Fragment && isolationProcessor) {
        isolationProcessor->ProcessIsolationData(labels);
        isolationProcessorActive = true;
    }
    if (!lockIsolatorRebuild) meshRegenerationRequested = true;
    isolatorActive = false;
}

GameObject* IsolatedVoxelObj::SpawnFragment(GameObject* tmpl, std::unique_ptr<VoxelData> fragment,
                                            Vector3 position, bool clearPivot) {
    if (!tmpl) return nullptr;  // the grid goes with `fragment`
    ScopedTiming timing(engine().frameStats().voxelMain);
    GameObject* obj = SpawnFromTemplate(*tmpl, VoxelToWorldSpace(position), transform().rotation());
    obj->transform().SetParent(fragmentParent.get(), true);
    if (auto* vo = obj->GetComponent<VoxelObjBase>()) {
        if (clearPivot) vo->setPivot = false;
        vo->scaleType = ScaleType::Voxel;
        vo->objectScale = GetSingleVoxelSize();
        if (auto* iso = dynamic_cast<IsolatedVoxelObj*>(vo)) iso->fragmentParent = fragmentParent;
        MarkSmallDebris(*obj, fragment->GetActiveVoxelCount());
        vo->AssignVoxelData(std::move(fragment), false);
    }
    return obj;
}

void IsolatedVoxelObj::FinishFragmentProcessing() {
    isolationProcessorActive = false;
    if (!voxelData) return;
    ScopedTiming timing(engine().frameStats().voxelMain);
    std::vector<Vector3> positions;
    std::vector<std::unique_ptr<VoxelData>> fragments =
        isolationProcessor->CreateFragments(*voxelData, positions);
    const int minCount = isoSettings ? isoSettings->minVoxelCount : 0;
    GameObject* tmpl = isoSettings ? isoSettings->isolationFragmentTemplate.get() : nullptr;
    for (size_t i = 0; i < fragments.size() && i < positions.size(); ++i) {
        if (minCount >= 1 && !fragments[i]->ActiveCountLarger(minCount)) continue;
        if (GameObject* obj = SpawnFragment(tmpl, std::move(fragments[i]), positions[i], true))
            onIsolationFragmentCreated.Invoke(obj);
    }
}

}  // namespace ty
