#pragma once
// What a voxel object drives to break pieces off: fragmenters turn removed
// cells into debris, the isolator labels the cells still connected to the
// anchor face, the isolation processor cuts the rest into grids. Each works on
// private copies on workers; the object starts it, polls it once a frame on
// the main thread and takes the results after it has finished.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/math/Vector.h"
#include "platform/jobs/NativeArray.h"
#include "voxel/data/VoxelData.h"
#include "voxel/objects/VoxelSettings.h"

namespace ty {

class IFragmenter {
public:
    virtual ~IFragmenter() = default;
    // Copies the grid's cells and the list at once; `settings` must suit the fragmenter.
    virtual void StartFragmenting(const VoxelData& data, std::span<const int> removedVoxels,
                                  const FragmenterSettings& settings) = 0;
    // Never waits.
    virtual bool IsFinished() = 0;
    // Waits for the work. The grids copy `data`'s palette; `positions` receives each
    // piece's voxel-space minimum corner (also when no grid is made, for voxel debris).
    virtual std::vector<std::unique_ptr<VoxelData>> CreateFragments(
        const VoxelData& data, std::vector<Vector3>& positions) = 0;
    // True when the pieces are single voxels spawned from positions only.
    virtual bool UseVoxelFragments() = 0;
    virtual void Dispose() = 0;
};

class IVoxIsolation {
public:
    virtual ~IVoxIsolation() = default;
    virtual void Begin(const VoxelData& data) = 0;
    // Never waits.
    virtual bool IsFinished() = 0;
    // Waits. One label per cell: 0 empty, 1 anchored, 2 and above cut away. Valid until
    // the next Begin() or Dispose().
    virtual const NativeArray<uint16_t>& GetResults() = 0;
    virtual void Dispose() = 0;
};

class IIsolationProcessor {
public:
    virtual ~IIsolationProcessor() = default;
    // `labels` must stay untouched until ProcessorCompleted().
    virtual void ProcessIsolationData(const NativeArray<uint16_t>& labels) = 0;
    // Never waits.
    virtual bool ProcessorCompleted() = 0;
    // Waits; as IFragmenter::CreateFragments, one grid per cut-away label.
    virtual std::vector<std::unique_ptr<VoxelData>> CreateFragments(
        const VoxelData& data, std::vector<Vector3>& positions) = 0;
    virtual void Dispose() = 0;
};

}  // namespace ty
