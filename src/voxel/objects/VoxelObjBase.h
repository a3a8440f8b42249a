#pragma once
// Voxel objects: components that show a VoxelData grid as a mesh with a
// collider and keep both up to date while the grid changes.
//
// VoxelObjBase owns the grid (handed over by a voxel source through
// AssignVoxelData), the mesher and the collider baker; IsolatedVoxelObj cuts
// away parts no longer connected to the anchor face; DynamicVoxelObj takes
// destruction requests. Everything runs on the main thread: the objects start
// jobs, poll them once a frame and apply results; a set of flags decides which
// stage may start in a given frame.
//
// Units: the grid's voxel space (one unit per voxel edge, cell centres on
// integer points) maps to the mesh child's local space through the voxel size
// (GetSingleVoxelSize()); the mesh child (targetFilter) sits under the object.
// The collider, when there is one, belongs on the mesh child too. A voxel
// source on the same scene object should come before the voxel object, so
// that the grid is there when the object's first frame begins.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Event.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "voxel/data/VoxelData.h"
#include "voxel/jobs/MeshSettings.h"
#include "voxel/jobs/MesherBase.h"
#include "voxel/objects/ColliderBaker.h"

namespace ty {

class VoxelManager;

class VoxelObjBase : public Behaviour<VoxelObjBase> {
public:
    enum class ScaleType : int32_t { Voxel = 0, Units = 1 };

    VoxelObjBase() = default;
    // Copies the set-up (settings, refs, listeners); the copy has no grid yet.
    VoxelObjBase(const VoxelObjBase& o);
    ~VoxelObjBase() override;

    // Move the mesh child once so that pivotPlacement of the mesh bounds sits at the origin.
    bool setPivot = true;
    // 0 = minimum corner of the bounds, 1 = maximum corner.
    Vector3 pivotPlacement{0.5f, 0.5f, 0.5f};
    bool pivotInit = false;
    ScaleType scaleType = ScaleType::Voxel;
    // Voxel: one voxel's edge in metres. Units: the grid diagonal in metres.
    float objectScale = 1.0f;
    Ref<MeshFilter> targetFilter;
    // A MeshCollider, a BoxCollider or none.
    Ref<Collider> targetCollider;
    std::shared_ptr<const MeshSettingsObj> meshSettings;
    bool calculateVoxelCount = false;
    int startVoxelCount = 0;
    int currentVoxelCount = 0;
    std::unique_ptr<VoxelData> voxelData;
    std::unique_ptr<MesherBase> mesher;
    std::unique_ptr<ColliderBaker> colliderBaker;
    std::shared_ptr<Mesh> cMesh;
    bool isCreated = false;
    bool meshRegenerationActive = false;
    bool colliderBakeActive = false;
    bool meshRegenerationRequested = false;
    bool colliderBakeRequested = false;
    bool objectDestructionRequested = false;
    bool isValidObject = false;

    // After every mesh change, also with null.
    Event<std::shared_ptr<Mesh>> onMeshGenerated;
    // After a grid is assigned.
    Event<VoxelData*> onVoxeldataChanged;
    // Before the object is destroyed or deactivated; the grid still exists.
    Event<> onVoxelDestroy;

    // The accessors below need a grid.
    int ActiveVoxelCount() const { return voxelData->GetActiveVoxelCount(); }
    Vector3Int VoxelDataLength() const { return voxelData->length; }
    int VoxelDataVolume() const { return voxelData->Volume(); }
    // Null without a grid.
    VoxelData* CurrentVoxelData() const { return voxelData.get(); }

    // Metres per voxel edge; 0 for Units without a grid.
    float GetSingleVoxelSize() const;
    // World point to voxel space and back, through the mesh child.
    Vector3 WorldToVoxelSpace(Vector3 world) const;
    Vector3 VoxelToWorldSpace(Vector3 voxel) const;
    // A uniformly random palette colour; needs a grid with a palette.
    Color GetColorFromVoxelData();

    // The only way a grid enters the object. Moves from `data` only when it is taken:
    // a grid offered while a rebuild runs stays with the caller.
    virtual void AssignVoxelData(std::unique_ptr<VoxelData>&& data, bool editorMode);
    // Checks the set-up, creates the wrappers and starts the first rebuild.
    virtual void Create(bool editorMode);
    virtual void CreateJobs();
    // Rebuilds the mesh from the grid; synchronous in editor mode.
    virtual Routine GenerateMesh(bool editorMode);
    // Forgets mesh, collider shape and grid; the object does nothing until a new grid comes.
    virtual void Clear();
    // Authoring aid: builds the mesh child, collider and renderer from the manager's standards.
    virtual void QuickSetup(VoxelManager* manager);
    // Raises onVoxelDestroy, clears, then applies the mesh settings' emptyAction.
    virtual void DestroyVoxObj();
    // No job of this object is running that must finish before it goes.
    virtual bool CanDestroyObject() { return true; }
    // Frees the grid and every wrapper, completing their jobs first.
    virtual void DisposeAll();
    // False, after logging the first failing check.
    virtual bool AssertVoxelObject();

    void Start() override;
    void Update() override { FrameStep(); }
    // Deactivation stops the rebuild routine: it starts again once the object is back.
    void OnDisable() override;
    void OnDestroy() override { DisposeAll(); }
    void OnApplicationQuit() override { DisposeAll(); }
    void VisitRefs(RefRemapper& r) override;

protected:
    // One frame of work; false when the object is not valid (lower levels then skip
    // their own part).
    virtual bool FrameStep();
    void SetMesh(std::shared_ptr<Mesh> m, bool editorMode);
    // A copy of `tmpl` from the manager's pool when there is a manager.
    GameObject* SpawnFromTemplate(GameObject& tmpl, Vector3 position, Quaternion rotation);
    // Releases a replaced mesh after 10 s.
    void RetireMesh(std::shared_ptr<Mesh> m);
    // Changes whenever the grid or the wrappers are freed: routines that outlive them stop.
    uint64_t generation_ = 0;

private:
    void ClearColliderShape();
    Rigidbody* OwnRigidbody() const;
};

// Holds meshes that were replaced until their delay has passed; installed on first use.
class DelayedMeshRelease : public EngineSystem {
public:
    static void Release(Engine& engine, std::shared_ptr<Mesh> mesh, float delaySeconds);
    void OnFrameBegin(Engine& engine) override;
    int pendingCount() const { return static_cast<int>(pending_.size()); }

private:
    struct Entry {
        std::shared_ptr<Mesh> mesh;
        double due;
    };
    std::vector<Entry> pending_;
};

}  // namespace ty
