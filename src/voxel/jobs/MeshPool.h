#pragma once
// The meshes one mesher writes, reused across rebuilds. Whoever uses a mesh
// (the mesh holder showing it, a collider bake, a listener) holds a reference,
// so a mesh is handed out again only once the pool alone holds it: nothing
// ever sees a mesh change under it. Main thread only.
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace ty {

class MeshPool {
public:
    // A mesh nobody else holds, with the streams of its last use (to be written over),
    // or a new one when every pooled mesh is still held.
    std::shared_ptr<Mesh> Take();
    bool Holds(const Mesh* mesh) const;
    // Forgets every mesh; their other holders keep theirs.
    void Clear() { meshes_.clear(); }

private:
    // Shown, baking and being written: three cover a bake that outlasts a rebuild.
    static constexpr size_t kMaxMeshes = 3;
    std::vector<std::shared_ptr<Mesh>> meshes_;
    size_t nextReplaced_ = 0;
};

}  // namespace ty
