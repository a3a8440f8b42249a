#pragma once
// A voxel object that takes destruction requests: the cells inside a sphere,
// cube or capsule are found on a worker, removed on the main thread and,
// per DynSettings, turned into flying fragments or debris. Listeners may veto
// a request before it is accepted. One request at a time: AddDestruction
// refuses while the previous one is still being processed.
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Event.h"
#include "voxel/jobs/DestructionData.h"
#include "voxel/jobs/VoxelDestructor.h"
#include "voxel/objects/IsolatedVoxelObj.h"

namespace ty {

class DynamicVoxelObj;

// The scene's player of the coloured debris effect that Remove-mode objects ask for;
// the game puts one in each scene that needs it.
class VoxelParticleSink : public Component {
public:
    virtual void SpawnParticle(const std::vector<Color>& colors, Transform* parent) = 0;
};

class DynamicVoxelObj : public Behaviour<DynamicVoxelObj, IsolatedVoxelObj> {
public:
    DynamicVoxelObj() = default;
    DynamicVoxelObj(const DynamicVoxelObj& o);
    ~DynamicVoxelObj() override;

    std::shared_ptr<const DynSettings> dynamicSettings;
    bool destructionActive = false;
    bool fragmenterActive = false;
    bool fragmentProcessingActive = false;
    std::unique_ptr<IDestructor> destructor;
    std::unique_ptr<IFragmenter> fragmenter;
    // World-space start of the last accepted request.
    Vector3 lastDestructionPoint;

    // Before a request is accepted; a listener sets BlockDestruction to veto it.
    Event<DynamicVoxelObj*, VoxDestructionEventArgs&> onVoxelDestruction;
    // The removed cell indices (ascending, possibly already empty); valid during the call.
    Event<std::span<const int>> onVoxelsRemoved;
    Event<GameObject*> onFragmentSpawned;

    // `data` in world space (rewritten into voxel space once accepted); `parent` is where
    // the game's debris effect goes. False when busy, invalid, below one voxel or vetoed.
    bool AddDestruction(std::shared_ptr<DestructionData> data,
                        const FragmenterSettings& fragmenterSettings = {},
                        Transform* parent = nullptr);
    bool AddDestruction_Sphere(Vector3 position, float sphereRadius,
                               const FragmenterSettings& fragmenterSettings = {});
    bool AddDestruction_Cube(Vector3 position, float cubeHalfExtends,
                             const FragmenterSettings& fragmenterSettings = {});
    bool AddDestruction_Line(Vector3 start, Vector3 end, float radius,
                             const FragmenterSettings& fragmenterSettings = {});

    bool AssertVoxelObject() override;
    void CreateJobs() override;
    void QuickSetup(VoxelManager* manager) override;
    // Also waits for the pieces of the last cut to be spawned: a cut that empties the
    // object must still leave its fragments behind.
    bool CanDestroyObject() override {
        return IsolatedVoxelObj::CanDestroyObject() && !fragmenterActive &&
               !fragmentProcessingActive;
    }
    void DisposeAll() override;
    void DestroyVoxObj() override;
    void VisitRefs(RefRemapper& r) override;
    // Deactivation stops a request in progress; the grid keeps the cells it still had.
    void OnDisable() override;

protected:
    bool FrameStep() override;
    // The fragmenter of `mode` (null for Remove); tests substitute stand-ins.
    virtual std::unique_ptr<IFragmenter> MakeFragmenter(DynSettings::DestructionMode mode,
                                                        const VoxelData& data);
    // Remove mode's debris effect: the distinct colours of the removed cells.
    virtual void SpawnParticle(const std::vector<Color>& colors, Transform* parent);

private:
    Routine DestructionRoutine(std::shared_ptr<DestructionData> data, FragmenterSettings settings,
                               Ref<Transform> parent);
    Routine FragmentSpawningRoutine();
    void EndDestruction();
};

}  // namespace ty
