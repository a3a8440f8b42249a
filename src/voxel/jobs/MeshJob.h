#pragma once
// Mesh writing: hands the face-building streams to a mesh, picks the index
// format (16-bit below 65000 vertices), sets the one sub-mesh and the bounds
// (boundsValues: element 0 centre, element 1 size). The mesh is picked on the
// main thread before the job runs and is handed over only after it completed.
#include <memory>
#include <span>

#include "platform/core/math/Vector.h"
#include "platform/jobs/NativeArray.h"
#include "platform/render/Mesh.h"
#include "voxel/jobs/MeshStreams.h"

namespace ty {

// 16-bit indices are used below this many vertices.
inline constexpr int kMaxVerticesFor16BitIndices = 65000;

// The sets one after another become `mesh`'s streams, each set's indices offset
// by the vertices before it. The first set's buffers are traded with the mesh's,
// not copied: afterwards sets[0] holds the mesh's old buffers, fit only to be
// written again by a face-building run.
void FinishMesh(std::span<MeshStreams* const> sets, Mesh& mesh, Vector3 bounds[2]);

struct MeshJob {
    MeshStreams* streams = nullptr;
    std::shared_ptr<Mesh> dataArray;
    NativeArray<Vector3> boundsValues;
    void Execute() const;
};

struct TripleMeshJob {
    // x faces, then y, then z.
    MeshStreams* streams[3] = {nullptr, nullptr, nullptr};
    std::shared_ptr<Mesh> dataArray;
    NativeArray<Vector3> boundsValues;
    void Execute() const;
};

}  // namespace ty
