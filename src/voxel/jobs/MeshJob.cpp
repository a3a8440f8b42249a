/*
 * Joins one or three sets of face lists into a single mesh with one triangle submesh. Both Execute
 * methods wrap their lists in views and hand them to WriteMeshStreams, which empties the mesh,
 * appends the sets in order, shifts their indices and measures the result. The bounds go to the
 * separate two-element array and not into the mesh, so whoever takes the mesh must copy them over.
 */
#include "voxel/jobs/MeshJob.h"

#include "platform/core/Assert.h"

namespace ty {
namespace {

// The view borrows the list's memory, so the list must not grow or be disposed while the view is
// in use.
template <class T>
std::span<const T> Span(const NativeList<T>& list) {
    return {list.Data(), static_cast<size_t>(list.Length())};
}

}  // namespace

void WriteMeshStreams(std::span<const MeshStreams> sets, Mesh& mesh, Vector3 bounds[2]) {
    size_t vertexCount = 0, indexCount = 0;
    for (const MeshStreams& s : sets) {
        vertexCount += s.vertices.size();
        indexCount += s.triangles.size();
    }
    mesh.vertices.clear();
    mesh.normals.clear();
    mesh.colors.clear();
    mesh.indices.clear();
    mesh.vertices.reserve(vertexCount);
    mesh.normals.reserve(vertexCount);
    mesh.colors.reserve(vertexCount);
    for (const MeshStreams& s : sets) {
        mesh.vertices.insert(mesh.vertices.end(), s.vertices.begin(), s.vertices.end());
        mesh.normals.insert(mesh.normals.end(), s.normals.begin(), s.normals.end());
        mesh.colors.insert(mesh.colors.end(), s.colors.begin(), s.colors.end());
    }
    // The comparison is strict: 64999 vertices still give UInt16, 65000 give UInt32. The indices
    // are stored as 32-bit values here either way.
    mesh.indexFormat = vertexCount < size_t(kMaxVerticesFor16BitIndices) ? IndexFormat::UInt16
                                                                         : IndexFormat::UInt32;
    mesh.indices.resize(indexCount);
    uint32_t* out = mesh.indices.data();
    uint32_t offset = 0;
    for (const MeshStreams& s : sets) {
        // Each set counts its vertices from 0. With sets of 4 and 8 vertices, index 2 of the
        // second set becomes 6, and the third set starts at 12.
        for (int i : s.triangles) *out++ = static_cast<uint32_t>(i) + offset;
        offset += static_cast<uint32_t>(s.vertices.size());
    }
    mesh.subMeshes.assign(
        1, SubMeshDescriptor{0, static_cast<int>(indexCount), MeshTopology::Triangles});

    // Starting from the largest and smallest finite floats lets the first vertex replace both
    // corners.
    Vector3 mn(3.4028235e38f, 3.4028235e38f, 3.4028235e38f);
    Vector3 mx(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f);
    for (const Vector3& p : mesh.vertices) {
        mn.x = p.x < mn.x ? p.x : mn.x;
        mn.y = p.y < mn.y ? p.y : mn.y;
        mn.z = p.z < mn.z ? p.z : mn.z;
        mx.x = p.x > mx.x ? p.x : mx.x;
        mx.y = p.y > mx.y ? p.y : mx.y;
        mx.z = p.z > mx.z ? p.z : mx.z;
    }
    // For x running from 2 to 6 this stores centre 4 and size 4.
    bounds[0] = mn + (mx - mn) * 0.5f;
    bounds[1] = mx - mn;
}

void MeshJob::Execute() const {
    TY_ASSERT(dataArray && boundsValues.Length() == 2,
              "MeshJob needs a mesh and a two-element bounds array");
    const MeshStreams set{Span(vert), Span(tris), Span(colors), Span(normals)};
    WriteMeshStreams({&set, 1}, *dataArray, boundsValues.Data());
}

void TripleMeshJob::Execute() const {
    TY_ASSERT(dataArray && boundsValues.Length() == 2,
              "TripleMeshJob needs a mesh and a two-element bounds array");
    const MeshStreams sets[3] = {{Span(vert1), Span(tris1), Span(colors1), Span(normals1)},
                                 {Span(vert2), Span(tris2), Span(colors2), Span(normals2)},
                                 {Span(vert3), Span(tris3), Span(colors3), Span(normals3)}};
    WriteMeshStreams(sets, *dataArray, boundsValues.Data());
}

}  // namespace ty
