#pragma once
// What one camera draws: the meshes it sees, every shadow caster near it, and the light.
#include <vector>

#include "platform/core/math/Color.h"
#include "platform/core/math/Matrix4x4.h"

namespace ty {
class Light;
class MeshRenderer;
struct RenderStats;
}  // namespace ty

namespace ty::render_detail {

struct CameraView;
struct GpuMesh;
class GpuMeshCache;
struct RenderRegistry;

struct DrawItem {
    MeshRenderer* renderer;
    GpuMesh* mesh;
    Matrix4x4 model;
    Vector3 center;  // of the world bounds
    float radius;
    float distance;  // from the camera
};

struct DrawList {
    std::vector<DrawItem> visible;
    std::vector<DrawItem> casters;
};

// The enabled mesh renderers on the camera's layers, uploading their meshes as needed.
DrawList GatherDrawList(const RenderRegistry& registry, const CameraView& view,
                        GpuMeshCache& meshes, RenderStats& stats);

struct SceneLighting {
    const Light* light = nullptr;  // null: a default sun, no shadows
    Vector3 direction;             // the way the light travels
    Color color;                   // times its intensity
};

// The brightest enabled light, or the default sun.
SceneLighting PickLighting(const RenderRegistry& registry);

}  // namespace ty::render_detail
