#include "platform/render/MeshBounds.h"

#include <cmath>

#include "platform/render/Mesh.h"

namespace ty::render_detail {

Bounds LocalBoundsOf(const Mesh& mesh) {
    if (mesh.vertices.empty()) return mesh.bounds;
    if (mesh.bounds.size.sqrMagnitude() > 0.0f) return mesh.bounds;
    Vector3 mn = mesh.vertices[0], mx = mesh.vertices[0];
    for (const Vector3& v : mesh.vertices) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    Bounds b;
    b.SetMinMax(mn, mx);
    return b;
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    Vector3 c = m.MultiplyPoint3x4(local.center);
    Vector3 e = local.extents();
    Vector3 ext;
    for (int i = 0; i < 3; ++i)
        ext[i] =
            std::fabs(m.at(i, 0)) * e.x + std::fabs(m.at(i, 1)) * e.y + std::fabs(m.at(i, 2)) * e.z;
    return Bounds(c, ext * 2.0f);
}

}  // namespace ty::render_detail
