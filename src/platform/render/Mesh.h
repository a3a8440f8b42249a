#pragma once
// A triangle mesh as plain data: one stream per attribute (position, normal,
// colour), indices read as 16- or 32-bit by `indexFormat`, bounds and sub-meshes.
// Writers call MarkChanged() after changing contents; whoever caches the mesh
// elsewhere (the renderer's GPU copy, a collider) compares `version`.
#include <cstdint>
#include <vector>

#include "platform/core/math/Bounds.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"

namespace ty {

enum class IndexFormat : uint8_t { UInt16, UInt32 };
enum class MeshTopology : uint8_t { Triangles };

// What applying new mesh data skips; the voxel meshers skip all four.
enum MeshUpdateFlags : uint32_t {
    MeshUpdateDefault = 0,
    DontValidateIndices = 1,
    DontResetBoneBounds = 2,
    DontNotifyMeshUsers = 4,
    DontRecalculateBounds = 8,
};

struct SubMeshDescriptor {
    int indexStart = 0;
    int indexCount = 0;
    MeshTopology topology = MeshTopology::Triangles;
};

class Mesh {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    // Every value fits 16 bits when indexFormat is UInt16.
    std::vector<uint32_t> indices;
    IndexFormat indexFormat = IndexFormat::UInt16;
    std::vector<SubMeshDescriptor> subMeshes;
    Bounds bounds;
    // Unique across all meshes; changes with every MarkChanged().
    uint64_t version;

    Mesh();
    int vertexCount() const { return static_cast<int>(vertices.size()); }
    void MarkChanged();
    // Empties every stream and sub-mesh, then marks the change.
    void Clear();
};

}  // namespace ty
