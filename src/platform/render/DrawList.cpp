#include "platform/render/DrawList.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/CameraView.h"
#include "platform/render/GpuMeshCache.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBounds.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"

namespace ty::render_detail {

DrawList GatherDrawList(const RenderRegistry& registry, const CameraView& view,
                        GpuMeshCache& meshes, RenderStats& stats) {
    DrawList out;
    for (MeshRenderer* mr : registry.meshRenderers) {
        if (!mr->isActiveAndEnabled()) continue;
        if (!view.camera.cullingMask.Contains(mr->gameObject().layer)) continue;
        auto* mf = mr->GetComponent<MeshFilter>();
        if (!mf || !mf->mesh) continue;
        GpuMesh* g = meshes.Acquire(mf->mesh, stats);
        if (!g) continue;
        DrawItem it{mr, g, mr->transform().localToWorldMatrix(), {}, 0, 0};
        Bounds wb = TransformBounds(g->localBounds, it.model);
        it.center = wb.center;
        it.radius = wb.extents().magnitude();
        it.distance = (it.center - view.position).magnitude();
        // Ground: a flat plane, or a slab under 2 m thick and wider than 20 m each way, only
        // shades what lies beneath it, yet would fill the whole shadow map every frame.
        bool ground =
            wb.size.y < 0.01f || (wb.size.y < 2.0f && wb.size.x > 20.0f && wb.size.z > 20.0f);
        if (mr->castShadows && !ground && mr->material.color.a >= 1.0f && !mr->material.unlit)
            out.casters.push_back(it);
        if (view.frustum.Sees(it.center, it.radius)) out.visible.push_back(it);
    }
    return out;
}

SceneLighting PickLighting(const RenderRegistry& registry) {
    const Light* best = nullptr;
    for (const Light* l : registry.lights) {
        if (!l->isActiveAndEnabled()) continue;
        if (!best || l->intensity > best->intensity) best = l;
    }
    SceneLighting s;
    s.light = best;
    s.direction = best ? best->transform().forward() : Vector3(0.3f, -1.0f, 0.4f).normalized();
    s.color = best ? best->color * best->intensity : Color(0.9f, 0.9f, 0.9f, 1.0f);
    return s;
}

}  // namespace ty::render_detail
