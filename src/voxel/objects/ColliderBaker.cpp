#include "voxel/objects/ColliderBaker.h"

#include "platform/jobs/JobSystem.h"

namespace ty {

void ColliderBaker::BakeCollider(MeshCollider* mc, std::shared_ptr<const Mesh> m,
                                 uint32_t cookingOptions) {
    if (!mc || !m || dataDisposed) return;
    handle.Complete();  // one bake at a time
    collider = Ref<MeshCollider>(mc);
    mesh = std::move(m);
    bakeInfo = MeshBakeInformation(mesh->version, mc->convex(), cookingOptions);
    auto result = std::make_shared<Result>();
    result_ = result;
    handle = jobs_.Schedule([result, source = mesh] {
        auto cm = std::make_shared<ColliderMesh>();
        cm->vertices = source->vertices;
        cm->indices = source->indices;
        result->baked = MeshCollider::Bake(*cm);
        result->source = std::move(cm);
    });
}

void ColliderBaker::FinishBaking() {
    handle.Complete();
    // Null until a first bake has been scheduled.
    if (!result_) return;
    if (MeshCollider* mc = collider.get()) mc->SetBakedMesh(result_->baked, result_->source);
}

}  // namespace ty
