#include "voxel/jobs/MeshPool.h"

#include <atomic>

namespace ty {

std::shared_ptr<Mesh> MeshPool::Take() {
    for (const std::shared_ptr<Mesh>& m : meshes_) {
        if (m.use_count() == 1) {
            // The last other holder may have let go on a worker (a finished bake):
            // its reads of the mesh come before the writes that follow.
            std::atomic_thread_fence(std::memory_order_acquire);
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
