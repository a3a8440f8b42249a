#pragma once
// Builds a mesh collider's search tree for a new mesh on a worker; the
// collider keeps its previous shape until FinishBaking() swaps the new one in.
// A convex collider (what loose pieces use: Bullet moves a mesh only as a
// convex hull) is baked the same way; the physics layer builds its hull from
// the baked vertices when the shape is swapped in. Main thread only, one bake
// in flight.
#include <cstdint>
#include <memory>

#include "platform/core/Ref.h"
#include "platform/jobs/JobHandle.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "voxel/data/VoxelJob.h"

namespace ty {

struct MeshBakeInformation {
    uint64_t InstanceID = 0;
    uint8_t Convex = 0;
    uint32_t CookingOptions = 0;
    MeshBakeInformation() = default;
    MeshBakeInformation(uint64_t _instanceID, bool _convex, uint32_t cookingOptions)
        : InstanceID(_instanceID), Convex(_convex ? 1 : 0), CookingOptions(cookingOptions) {}
};

class JobSystem;

class ColliderBaker final : public VoxelJob {
public:
    // Bakes on `jobs`, which must outlive the baker.
    explicit ColliderBaker(JobSystem& jobs) : jobs_(jobs) {}
    ~ColliderBaker() override { Dispose(); }

    // Does nothing when either is missing. The mesh must not change while baking.
    void BakeCollider(MeshCollider* mc, std::shared_ptr<const Mesh> m, uint32_t cookingOptions = 0);
    // Never waits.
    bool isCompleted() const { return handle.IsCompleted(); }
    // Waits for the bake, then gives the stored collider the stored mesh.
    void FinishBaking();

    MeshBakeInformation bakeInfo;
    JobHandle handle;
    Ref<MeshCollider> collider;
    std::shared_ptr<const Mesh> mesh;

protected:
    void DisposeAll() override { handle.Complete(); }

private:
    struct Result {
        std::shared_ptr<const ColliderMesh> source;
        std::shared_ptr<BakedMesh> baked;
    };
    std::shared_ptr<Result> result_;
    JobSystem& jobs_;
};

}  // namespace ty
