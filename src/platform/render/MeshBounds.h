#pragma once
// Boxes around meshes, for culling and for MeshRenderer::bounds.
#include "platform/core/math/Bounds.h"
#include "platform/core/math/Matrix4x4.h"

namespace ty {
class Mesh;
}

namespace ty::render_detail {

// The mesh's own bounds when set, else the box of its vertices.
Bounds LocalBoundsOf(const Mesh& mesh);
// The world-aligned box around `local` moved by `m`.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

}  // namespace ty::render_detail
