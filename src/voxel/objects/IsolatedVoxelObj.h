#pragma once
// A voxel object that, after each change, cuts away the parts of its grid no
// longer connected to the anchor face (isolationOrigin) and, per its
// IsoSettings, drops them or spawns them as fragment objects.
#include <memory>

#include "platform/core/Event.h"
#include "voxel/objects/VoxelObjBase.h"
#include "voxel/objects/VoxelObjHooks.h"
#include "voxel/objects/VoxelSettings.h"

namespace ty {

class IsolatedVoxelObj : public Behaviour<IsolatedVoxelObj, VoxelObjBase> {
public:
    IsolatedVoxelObj() = default;
    IsolatedVoxelObj(const IsolatedVoxelObj& o);
    ~IsolatedVoxelObj() override;

    std::shared_ptr<const IsoSettings> isoSettings;
    IsoSettings::IsolationOrigin isolationOrigin = IsoSettings::IsolationOrigin::YNeg;
    // Where fragments go; absent = the scene root.
    Ref<Transform> fragmentParent;
    bool isolatorActive = false;
    bool isolationProcessorActive = false;
    bool isolatorRequested = false;
    // Set while a destruction is processed: no isolation starts, and one that ends
    // requests no rebuild.
    bool lockIsolatorRun = false;
    bool lockIsolatorRebuild = false;
    std::unique_ptr<IVoxIsolation> isolator;
    std::unique_ptr<IIsolationProcessor> isolationProcessor;

    Event<GameObject*> onIsolationFragmentCreated;
    // One label per cell; valid during the call only.
    Event<const NativeArray<uint16_t>&> onIsolationDataReturned;

    // None without settings.
    IsoSettings::IsolationMode isolationMode() const {
        return isoSettings ? isoSettings->isolationMode : IsoSettings::IsolationMode::None;
    }

    bool AssertVoxelObject() override;
    void CreateJobs() override;
    void QuickSetup(VoxelManager* manager) override;
    bool CanDestroyObject() override { return !isolatorActive && !isolationProcessorActive; }
    void DisposeAll() override;
    void DestroyVoxObj() override;
    void Start() override;
    void VisitRefs(RefRemapper& r) override;

protected:
    bool FrameStep() override;
    // The isolation jobs; a null one drops isolation requests. Tests substitute stand-ins.
    virtual std::unique_ptr<IVoxIsolation> MakeIsolator(IsoSettings::IsolationOrigin origin,
                                                        const VoxelData& data);
    virtual std::unique_ptr<IIsolationProcessor> MakeIsolationProcessor(const VoxelData& data);

    // Spawns `fragment` (voxel-space minimum corner `position`) from `tmpl` as a new
    // voxel object under fragmentParent; the grid is freed when it cannot be placed.
    GameObject* SpawnFragment(GameObject* tmpl, std::unique_ptr<VoxelData> fragment,
                              Vector3 position, bool clearPivot);

private:
    void FinishIsolation();
    void FinishFragmentProcessing();
};

}  // namespace ty
