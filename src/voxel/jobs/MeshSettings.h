#pragma once
// Shared, read-only mesh settings of voxel objects.
#include <cstdint>

namespace ty {

// Most vertices one voxel mesh may have. The game's own models stay far below
// it (the largest, 10x40x10, could reach 96000 when fully shattered); the worst
// 256^3 model the .vox format allows would need some 200 million, gigabytes of
// buffers. Meshing stops there and the mesh is refused.
inline constexpr int kMaxMeshVertices = 1 << 21;

enum class MeshCalculationType : int32_t { Simple = 0, Parallel3 = 1 };
// What happens to a voxel object that loses its last voxel.
enum class EmptyAction : int32_t { Destroy = 0, Deactive = 1, None = 2 };

struct MeshSettingsObj {
    EmptyAction emptyAction = EmptyAction::Destroy;
    // Bake the mesh collider on a worker.
    bool useThreadedCollisionBaking = true;
    // The physics layer's collider cooking flags (none set by default).
    uint32_t cookingOptions = 0;
    // Keep the rigid body kinematic while its collider is baked.
    bool freezeRbWhileBaking = true;
    MeshCalculationType mesherType = MeshCalculationType::Simple;
    // Write the mesh buffers on a worker (true) or on the main thread.
    bool meshConstructionJob = true;
    // Vertex budget of one mesh; a rebuild over it is skipped.
    int maxVertices = kMaxMeshVertices;
};

}  // namespace ty
