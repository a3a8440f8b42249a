#pragma once
// Mesh writing: copies the face-building lists into a mesh's streams, picks the
// index format (16-bit below 65000 vertices) and computes the bounds into
// boundsValues (element 0 centre, element 1 size). The mesh is allocated on the
// main thread before the job runs and is handed over only after it completed.
#include <memory>
#include <span>

#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"
#include "platform/jobs/NativeArray.h"
#include "platform/jobs/NativeList.h"
#include "platform/render/Mesh.h"

namespace ty {

// 16-bit indices are used below this many vertices.
inline constexpr int kMaxVerticesFor16BitIndices = 65000;

struct MeshStreams {
    std::span<const Vector3> vertices;
    std::span<const int> triangles;
    std::span<const Color> colors;
    std::span<const Vector3> normals;
};

// Writes the sets one after another into `mesh`, offsetting each set's indices
// by the vertices before it.
void WriteMeshStreams(std::span<const MeshStreams> sets, Mesh& mesh, Vector3 bounds[2]);

struct MeshJob {
    NativeList<Vector3> vert;
    NativeList<int> tris;
    NativeList<Color> colors;
    NativeList<Vector3> normals;
    std::shared_ptr<Mesh> dataArray;
    NativeArray<Vector3> boundsValues;
    void Execute() const;
};

struct TripleMeshJob {
    NativeList<Vector3> vert1;
    NativeList<int> tris1;
    NativeList<Color> colors1;
    NativeList<Vector3> normals1;
    NativeList<Vector3> vert2;
    NativeList<int> tris2;
    NativeList<Color> colors2;
    NativeList<Vector3> normals2;
    NativeList<Vector3> vert3;
    NativeList<int> tris3;
    NativeList<Color> colors3;
    NativeList<Vector3> normals3;
    std::shared_ptr<Mesh> dataArray;
    NativeArray<Vector3> boundsValues;
    void Execute() const;
};

}  // namespace ty
