#include "voxel/jobs/MeshJob.h"

#include "platform/core/Assert.h"

namespace ty {

void FinishMesh(std::span<MeshStreams* const> sets, Mesh& mesh, Vector3 bounds[2]) {
    TY_ASSERT(!sets.empty(), "FinishMesh needs at least one set of streams");
    Vector3 mn(kFarCoordinate, kFarCoordinate, kFarCoordinate);
    Vector3 mx(-kFarCoordinate, -kFarCoordinate, -kFarCoordinate);
    size_t vertexCount = 0, indexCount = 0;
    for (const MeshStreams* s : sets) {
        vertexCount += s->vertices.size();
        indexCount += s->triangles.size();
        for (int k = 0; k < 3; ++k) {
            mn[k] = s->min[k] < mn[k] ? s->min[k] : mn[k];
            mx[k] = s->max[k] > mx[k] ? s->max[k] : mx[k];
        }
    }

    MeshStreams& first = *sets[0];
    mesh.vertices.swap(first.vertices);
    mesh.normals.swap(first.normals);
    mesh.colors.swap(first.colors);
    mesh.indices.swap(first.triangles);
    if (sets.size() > 1) {
        mesh.vertices.reserve(vertexCount);
        mesh.normals.reserve(vertexCount);
        mesh.colors.reserve(vertexCount);
        mesh.indices.reserve(indexCount);
        for (const MeshStreams* s : sets.subspan(1)) {
            const auto offset = static_cast<uint32_t>(mesh.vertices.size());
            mesh.vertices.insert(mesh.vertices.end(), s->vertices.begin(), s->vertices.end());
            mesh.normals.insert(mesh.normals.end(), s->normals.begin(), s->normals.end());
            mesh.colors.insert(mesh.colors.end(), s->colors.begin(), s->colors.end());
            const size_t at = mesh.indices.size();
            mesh.indices.insert(mesh.indices.end(), s->triangles.begin(), s->triangles.end());
            for (size_t k = at; k < mesh.indices.size(); ++k) mesh.indices[k] += offset;
        }
    }
    mesh.indexFormat = vertexCount < size_t(kMaxVerticesFor16BitIndices) ? IndexFormat::UInt16
                                                                         : IndexFormat::UInt32;
    mesh.subMeshes.assign(
        1, SubMeshDescriptor{0, static_cast<int>(indexCount), MeshTopology::Triangles});
    bounds[0] = mn + (mx - mn) * 0.5f;
    bounds[1] = mx - mn;
}

void MeshJob::Execute() const {
    TY_ASSERT(streams && dataArray && boundsValues.Length() == 2,
              "MeshJob needs streams, a mesh and a two-element bounds array");
    MeshStreams* const sets[1] = {streams};
    FinishMesh(sets, *dataArray, boundsValues.Data());
}

void TripleMeshJob::Execute() const {
    TY_ASSERT(streams[0] && streams[1] && streams[2] && dataArray && boundsValues.Length() == 2,
              "TripleMeshJob needs three sets of streams, a mesh and a two-element bounds array");
    FinishMesh(streams, *dataArray, boundsValues.Data());
}

}  // namespace ty
