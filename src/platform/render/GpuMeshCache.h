#pragma once
// The GPU copies of the meshes being drawn, keyed by mesh. A copy is uploaded on first
// use and again whenever the mesh's version moves; copies whose mesh is gone are freed
// by CollectGarbage. Needs the renderer's GL context current.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/FailSoft.h"
#include "platform/core/math/Bounds.h"

namespace ty {
class Mesh;
struct RenderStats;
}  // namespace ty

namespace ty::render_detail {

struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;  // GL names
    int count = 0;                       // indices
    unsigned indexType = 0;              // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT
    uint64_t version = 0;
    std::weak_ptr<Mesh> owner;
    Bounds localBounds;
    bool valid = false;
    // The writer wound its triangles the other way round (counter-clockwise from the front).
    bool counterClockwise = false;
};

class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The GPU copy of the mesh, (re)uploaded when its version moved; null when it cannot
    // be drawn (no triangles, or indices outside its vertices: warned about once).
    GpuMesh* Acquire(const std::shared_ptr<Mesh>& mesh, RenderStats& stats);
    // Frees the copies of meshes that no longer exist.
    void CollectGarbage();
    size_t size() const { return meshes_.size(); }

private:
    static void Release(GpuMesh& m);
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    WarnOnce warnings_;
};

}  // namespace ty::render_detail
