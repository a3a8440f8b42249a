#include "voxel/jobs/MeshPool.h"

namespace ty {

std::shared_ptr<Mesh> MeshPool::Take() {
    for (const std::shared_ptr<Mesh>& m : meshes_) {
        if (m.use_count() == 1) {
            // The last other holder may have let go on a worker (a finished bake), and
            // that read of the count is relaxed. Dropping a copy lowers the count with
            // acquire-release, so the worker's reads of the mesh come before the writes
            // that follow; unlike a fence, the race checker sees that.
            { std::shared_ptr<Mesh> touch = m; }
            return m;
        }
    }
    auto fresh = std::make_shared<Mesh>();
    if (meshes_.size() < kMaxMeshes) {
        meshes_.push_back(fresh);
    } else {
        // Every pooled mesh is held elsewhere; its holders free it in time.
        meshes_[nextReplaced_] = fresh;
        nextReplaced_ = (nextReplaced_ + 1) % kMaxMeshes;
    }
    return fresh;
}

bool MeshPool::Holds(const Mesh* mesh) const {
    for (const std::shared_ptr<Mesh>& m : meshes_)
        if (m.get() == mesh) return true;
    return false;
}

}  // namespace ty
