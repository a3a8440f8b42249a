#include "voxel/objects/VoxelObjBase.h"

#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/jobs/JobSystem.h"
#include "platform/physics/Rigidbody.h"
#include "voxel/data/GreedyBoxes.h"
#include "voxel/data/VoxelJob.h"
#include "voxel/data/VoxelManager.h"

namespace ty {
namespace {

// Seconds on the engine clock: a mesh retired at 5.0 is let go at the first frame that begins at
// 15.0 or later.
constexpr float kMeshReleaseDelay = 10.0f;

std::shared_ptr<const ColliderMesh> ToColliderMesh(const Mesh& m) {
    auto cm = std::make_shared<ColliderMesh>();
    cm->vertices = m.vertices;
    cm->indices = m.indices;
    return cm;
}

}  // namespace

// Grid, mesher, baker, mesh, counters and state flags are left at their defaults, so the first
// grid assigned to a copy goes through Create and places the pivot anew.
VoxelObjBase::VoxelObjBase(const VoxelObjBase& o)
    : Behaviour(o),
      setPivot(o.setPivot),
      pivotPlacement(o.pivotPlacement),
      scaleType(o.scaleType),
      objectScale(o.objectScale),
      targetFilter(o.targetFilter),
      targetCollider(o.targetCollider),
      meshSettings(o.meshSettings),
      calculateVoxelCount(o.calculateVoxelCount),
      onMeshGenerated(o.onMeshGenerated),
      onVoxeldataChanged(o.onVoxeldataChanged),
      onVoxelDestroy(o.onVoxelDestroy) {}

VoxelObjBase::~VoxelObjBase() {
    // Jobs read the grid and the palette: the wrappers go first.
    if (colliderBaker) colliderBaker->Dispose();
    if (mesher) mesher->Dispose();
    if (voxelData) voxelData->Dispose();
}

// A Ref or Event member added to this class needs its own line here, or the remapper never sees
// it.
void VoxelObjBase::VisitRefs(RefRemapper& r) {
    r(targetFilter);
    r(targetCollider);
    onMeshGenerated.VisitRefs(r);
    onVoxeldataChanged.VisitRefs(r);
    onVoxelDestroy.VisitRefs(r);
}

// A size of 0 means "no usable size" and makes AssertVoxelObject refuse the object. In Units mode
// objectScale is spread over the grid diagonal: a 3x4x12 grid has the diagonal 13, so an
// objectScale of 26 gives voxels of size 2.
float VoxelObjBase::GetSingleVoxelSize() const {
    switch (scaleType) {
        case ScaleType::Voxel:
            return objectScale;
        case ScaleType::Units: {
            if (!voxelData) return 0.0f;
            const Vector3Int l = voxelData->length;
            // Each product is computed in double, because the square of a large int edge length
            // could overflow.
            const double diagonal =
                std::sqrt(double(l.x) * l.x + double(l.y) * l.y + double(l.z) * l.z);
            return diagonal > 0 ? static_cast<float>(objectScale / diagonal) : 0.0f;
        }
    }
    TY_ASSERT(false, "VoxelObjBase::scaleType must be Voxel or Units");
    return 0.0f;
}

// With a voxel size of 0.1, a point at local x = 0.3 becomes 3, the centre of cell 3, which
// reaches from 2.5 to 3.5. A size of 0 returns the local point unscaled instead of dividing by
// zero.
Vector3 VoxelObjBase::WorldToVoxelSpace(Vector3 world) const {
    const Transform& t = targetFilter ? targetFilter->transform() : transform();
    const float size = GetSingleVoxelSize();
    const Vector3 local = t.InverseTransformPoint(world);
    return size != 0.0f ? local * (1.0f / size) : local;
}

// Scales first and transforms second, the reverse order of WorldToVoxelSpace. With a voxel size of
// 0 every input lands on the origin of the transform.
Vector3 VoxelObjBase::VoxelToWorldSpace(Vector3 voxel) const {
    const Transform& t = targetFilter ? targetFilter->transform() : transform();
    return t.TransformPoint(voxel * GetSingleVoxelSize());
}

// Draws over palette entries, not cells: a colour used by one cell is as likely as one used by a
// thousand.
Color VoxelObjBase::GetColorFromVoxelData() {
    TY_ASSERT(voxelData && voxelData->palette.Length() > 0,
              "GetColorFromVoxelData needs a grid with a palette; assign one first");
    return voxelData->palette[random().Range(0, voxelData->palette.Length())];
}

// The order matters: the pivot check dereferences targetFilter and relies on the null check before
// it. That pivot check exists because SetMesh moves the filter's transform, which would shift the
// object itself if both shared one scene object.
bool VoxelObjBase::AssertVoxelObject() {
    const char* error = nullptr;
    if (GetSingleVoxelSize() == 0.0f)
        error = "Object scale can not be zero!";
    else if (!targetFilter)
        error = "Target filter is null!";
    else if (!meshSettings)
        error = "Mesh settings not assigned!";
    else if (setPivot && &targetFilter->gameObject() == &gameObject())
        error = "If setPivot is enabled the targetFilter needs to be on a child of the object!";
    if (!error) return true;
    Log::Error(std::string(error) + " (" + gameObject().name + ")");
    return false;
}

// The first grid goes through Create; later ones only get new jobs, and FrameStep starts their
// rebuild from the request flag. A null grid still costs the object its old one, since DisposeAll
// has run by then. Callers can tell a refused grid by `data` still being set.
void VoxelObjBase::AssignVoxelData(std::unique_ptr<VoxelData>&& data, bool editorMode) {
    if (meshRegenerationActive) return;
    DisposeAll();
    if (!data) {
        Log::Error("AssignVoxelData without valid voxeldata called! (" + gameObject().name + ")");
        isValidObject = false;
        return;
    }
    voxelData = std::move(data);
    // GenerateMesh refreshes only currentVoxelCount, so start minus current is the net loss: 40 at
    // the start and 25 now means 15 cells gone.
    if (calculateVoxelCount) startVoxelCount = currentVoxelCount = voxelData->GetActiveVoxelCount();
    // Has to precede Create, which takes it back when the set-up check fails.
    isValidObject = true;
    meshRegenerationRequested = true;
    if (isCreated) {
        if (!editorMode) CreateJobs();
    } else {
        Create(editorMode);
    }
    onVoxeldataChanged.Invoke(voxelData.get());
}

// An inactive object returns with isCreated still false, but the rebuild request stays raised.
// FrameStep can serve it later, because GenerateMesh creates a missing mesher itself.
void VoxelObjBase::Create(bool editorMode) {
    if (!isActiveAndEnabled()) return;
    if (!AssertVoxelObject()) {
        isValidObject = false;
        return;
    }
    // Lets the next SetMesh place the mesh child again.
    pivotInit = false;
    if (!voxelData) {
        Log::Warning("Trying to create a voxel object without a voxelData (" + gameObject().name +
                     ")");
        return;
    }
    CreateJobs();
    if (!meshRegenerationActive) StartCoroutine(GenerateMesh(editorMode));
    // The editor path of GenerateMesh has no suspension point, so the mesh is already set when its
    // grid and mesher are freed here.
    if (editorMode) DisposeAll();
    isCreated = true;
}

void VoxelObjBase::CreateJobs() {
    if (!meshSettings || !voxelData) return;
    if (!mesher)
        mesher = CreateVoxMesher(JobSystem::Of(engine()), meshSettings->mesherType,
                                 GetSingleVoxelSize(), *voxelData, meshSettings->maxVertices);
    if (meshSettings->useThreadedCollisionBaking &&
        dynamic_cast<MeshCollider*>(targetCollider.get()) && !colliderBaker)
        colliderBaker = std::make_unique<ColliderBaker>(JobSystem::Of(engine()));
}

Routine VoxelObjBase::GenerateMesh(bool editorMode) {
    const uint64_t gen = generation_;
    meshRegenerationActive = true;
    if (!mesher) CreateJobs();
    if (!voxelData || !mesher) {
        meshRegenerationActive = false;
        co_return;
    }
    if (calculateVoxelCount) currentVoxelCount = voxelData->GetActiveVoxelCount();
    if (voxelData->IsEmpty()) {
        // The flag stays set: the object is on its way out.
        SetMesh(nullptr, editorMode);
        co_return;
    }
    mesher->Prepare(*voxelData);
    if (!editorMode) {
        // At least one frame, so that a rebuild never completes inside the call that started it.
        do {
            co_await NextFrame{};
            if (gen != generation_) co_return;
        } while (!mesher->IsGreedyJobFinished());
    }
    if (mesher->IsOverBudget()) {
        // Keep whatever the object shows now rather than build a mesh without bound.
        Log::Warning("The mesh of " + gameObject().name + " needs more than " +
                     std::to_string(meshSettings->maxVertices) + " vertices; it is not rebuilt");
        meshRegenerationActive = false;
        co_return;
    }
    if (!editorMode && meshSettings->meshConstructionJob) {
        mesher->StartBuildMesh();
        while (!mesher->IsMeshJobFinished()) {
            co_await NextFrame{};
            if (gen != generation_) co_return;
        }
        std::shared_ptr<Mesh> m;
        {
            ScopedTiming timing(engine().frameStats().voxelMain);
            m = mesher->CompleteMeshBuilding();
        }
        co_await NextFrame{};
        if (gen != generation_) co_return;
        SetMesh(std::move(m), editorMode);
    } else {
        ScopedTiming timing(engine().frameStats().voxelMain);
        SetMesh(mesher->CreateMeshInstantly(), editorMode);
    }
    meshRegenerationActive = false;
}

void VoxelObjBase::SetMesh(std::shared_ptr<Mesh> m, bool editorMode) {
    ScopedTiming timing(engine().frameStats().voxelMain);
    // A mesh the mesher recycles stays with it; keeping it for 10 s would only stop the reuse.
    if (cMesh != m && !editorMode && !(mesher && mesher->Recycles(cMesh.get()))) RetireMesh(cMesh);
    cMesh = m;
    onMeshGenerated.Invoke(m);

    std::shared_ptr<Mesh> shown = (m && m->vertexCount() > 0) ? m : nullptr;
    if (!shown && !editorMode) objectDestructionRequested = true;
    if (targetFilter) targetFilter->mesh = shown;

    if (!pivotInit) {
        pivotInit = true;
        if (setPivot && shown && targetFilter) {
            const Bounds& b = shown->bounds;
            targetFilter->transform().setLocalPosition(
                -(b.min() + Vector3::Scale(b.size, pivotPlacement)));
        }
    }

    if (!shown) {
        ClearColliderShape();
        return;
    }
    Collider* col = targetCollider.get();
    if (auto* mc = dynamic_cast<MeshCollider*>(col)) {
        // Our collider has no cooking flags of its own; the baker carries the settings' ones.
        if (!editorMode && meshSettings && meshSettings->useThreadedCollisionBaking)
            colliderBakeRequested = true;
        else
            mc->setSharedMesh(ToColliderMesh(*shown));
    } else if (auto* bc = dynamic_cast<BoxCollider*>(col)) {
        bc->setCenter(shown->bounds.center);
        bc->setSize(shown->bounds.size);
    } else if (auto* bl = dynamic_cast<BoxListCollider*>(col)) {
        // From the grid as it is now, which a pending rebuild would give anyway.
        if (voxelData) {
            const std::vector<CellBox> cells =
                GreedyBoxes(voxelData->voxels.AsSpan(), voxelData->length);
            bl->setBoxes(std::make_shared<const std::vector<LocalBox>>(
                ToLocalBoxes(cells, GetSingleVoxelSize())));
        }
    }
}

void VoxelObjBase::ClearColliderShape() {
    Collider* col = targetCollider.get();
    if (auto* mc = dynamic_cast<MeshCollider*>(col))
        mc->setSharedMesh(nullptr);
    else if (auto* bc = dynamic_cast<BoxCollider*>(col))
        bc->setSize(Vector3(0, 0, 0));
    else if (auto* bl = dynamic_cast<BoxListCollider*>(col))
        bl->setBoxes(nullptr);
}

Rigidbody* VoxelObjBase::OwnRigidbody() const { return GetComponent<Rigidbody>(); }

void VoxelObjBase::Start() {
    if (!voxelData) isValidObject = false;
    if (!meshSettings || !meshSettings->freezeRbWhileBaking ||
        !meshSettings->useThreadedCollisionBaking)
        return;
    // A body whose collider has no shape yet would fall through the scene, so it is held kinematic
    // until FrameStep has finished a bake.
    auto* mc = dynamic_cast<MeshCollider*>(targetCollider.get());
    if (mc && !mc->sharedMesh() && !mc->bakedMesh())
        if (Rigidbody* rb = OwnRigidbody()) rb->setIsKinematic(true);
}

// A stopped coroutine cannot lower its own active flag, and a flag left raised would block every
// later rebuild. After Clear the flag is already down, so deactivation from DestroyVoxObj requests
// nothing.
void VoxelObjBase::OnDisable() {
    if (!meshRegenerationActive) return;
    meshRegenerationActive = false;
    if (isValidObject) meshRegenerationRequested = true;
}

bool VoxelObjBase::FrameStep() {
    if (objectDestructionRequested && CanDestroyObject()) DestroyVoxObj();
    if (!isValidObject) return false;

    if (meshRegenerationRequested && !meshRegenerationActive) {
        meshRegenerationRequested = false;
        if (isActiveAndEnabled()) StartCoroutine(GenerateMesh(false));
    }
    auto* mc = dynamic_cast<MeshCollider*>(targetCollider.get());
    if (colliderBakeRequested && !colliderBakeActive && mc) {
        colliderBakeRequested = false;
        if (!colliderBaker) CreateJobs();
        if (colliderBaker) {
            colliderBakeActive = true;
            colliderBaker->BakeCollider(mc, cMesh, meshSettings ? meshSettings->cookingOptions : 0);
        }
    }
    if (colliderBakeActive && colliderBaker && colliderBaker->isCompleted()) {
        colliderBakeActive = false;
        ScopedTiming timing(engine().frameStats().voxelMain);
        colliderBaker->FinishBaking();
        if (meshSettings && meshSettings->freezeRbWhileBaking)
            if (Rigidbody* rb = OwnRigidbody()) rb->setIsKinematic(false);
    }
    return true;
}

// Clear leaves meshSettings alone, so emptyAction can still be read after it; without settings the
// object is destroyed. With EmptyAction::None an empty object remains that can take a new grid.
void VoxelObjBase::DestroyVoxObj() {
    onVoxelDestroy.Invoke();
    Clear();
    const EmptyAction action = meshSettings ? meshSettings->emptyAction : EmptyAction::Destroy;
    switch (action) {
        case EmptyAction::Destroy:
            engine().Destroy(&gameObject());
            break;
        case EmptyAction::Deactive:
            gameObject().SetActive(false);
            break;
        case EmptyAction::None:
            break;
    }
}

void VoxelObjBase::Clear() {
    objectDestructionRequested = false;
    isValidObject = false;
    meshRegenerationActive = false;
    colliderBakeActive = false;
    meshRegenerationRequested = false;
    colliderBakeRequested = false;
    RetireMesh(std::move(cMesh));
    cMesh = nullptr;
    if (targetFilter) targetFilter->mesh = nullptr;
    ClearColliderShape();
    // Sends the next grid through Create again, with its set-up check and pivot placement.
    isCreated = false;
    DisposeAll();
}

void VoxelObjBase::DisposeAll() {
    ++generation_;
    DisposeAndReset(mesher);
    DisposeAndReset(voxelData);
}

// An existing filter ends the call, so running it twice does not add a second mesh child. Collider
// and renderer share the filter's child and thereby its pivot offset.
void VoxelObjBase::QuickSetup(VoxelManager* manager) {
    if (!manager) {
        Log::Warning("Add a Voxel Manager to the scene, if you want to use quick setup");
        return;
    }
    if (targetFilter) {
        Log::Warning("Can not create a new target Filter, already exists!");
        return;
    }
    GameObject* child = engine().CreateGameObject("Voxel Mesh", &transform());
    child->transform().setLocalPosition(Vector3(0, 0, 0));
    targetFilter = Ref<MeshFilter>(child->AddComponent<MeshFilter>());
    if (manager->standardCollider != ColliderType::None) {
        auto* mc = child->AddComponent<MeshCollider>();
        mc->setConvex(manager->standardCollider == ColliderType::Convex);
        targetCollider = Ref<Collider>(mc);
    } else {
        targetCollider = nullptr;
    }
    auto* renderer = child->AddComponent<MeshRenderer>();
    renderer->material = manager->standardMaterial;
    renderer->castShadows = true;
    meshSettings = manager->standardMeshSettings;
}

GameObject* VoxelObjBase::SpawnFromTemplate(GameObject& tmpl, Vector3 position,
                                            Quaternion rotation) {
    if (VoxelManager* manager = VoxelManager::Existing())
        return manager->SpawnPooled(tmpl, position, rotation);
    return engine().Instantiate(tmpl, position, rotation);
}

// Null is accepted because the first mesh of an object replaces nothing.
void VoxelObjBase::RetireMesh(std::shared_ptr<Mesh> m) {
    if (m) DelayedMeshRelease::Release(engine(), std::move(m), kMeshReleaseDelay);
}

void DelayedMeshRelease::Release(Engine& engine, std::shared_ptr<Mesh> mesh, float delaySeconds) {
    auto* system = engine.GetSystem<DelayedMeshRelease>();
    if (!system) system = engine.AddSystem(std::make_unique<DelayedMeshRelease>());
    system->pending_.push_back({std::move(mesh), engine.time().time + delaySeconds});
}

// Scans the whole list, since entries may carry different delays and need not be in due order.
// Erasing drops one reference; a mesh still held elsewhere lives on.
void DelayedMeshRelease::OnFrameBegin(Engine& engine) {
    const double now = engine.time().time;
    std::erase_if(pending_, [now](const Entry& e) { return e.due <= now; });
}

}  // namespace ty
