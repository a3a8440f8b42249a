#pragma once
// Isolation: which solid cells still hang on to the object's anchor face.
//
// Labels, one per cell: 0 empty, 1 anchored (with origin None: the component met
// first in flat order), 2 and above parts to cut away. Connectivity is through
// faces only. The labels are exactly those of the relabel-on-merge scan kept in
// CCLReference.h, 16-bit counter wrap included: the counter runs 65535 -> 0 -> 1,
// so on very fragmented grids unrelated parts share a number and are cut (or kept)
// together, and a solid cell may even read 0. Here the same scan runs in linear
// time: merging relabels sets of cells through a union-find instead of rescanning
// (over label numbers while the counter has not wrapped, over per-cell sets after).
#include <cstdint>

#include "platform/core/math/Vector.h"
#include "platform/jobs/JobHandle.h"
#include "platform/jobs/NativeArray.h"
#include "voxel/data/VoxelData.h"
#include "voxel/data/VoxelJob.h"
#include "voxel/objects/VoxelObjHooks.h"
#include "voxel/objects/VoxelSettings.h"

namespace ty {

struct CCL_Job {
    Vector3Int length;
    NativeArray<Voxel> inputVoxels;
    NativeArray<uint16_t> labeling;  // written whole
    IsoSettings::IsolationOrigin originType = IsoSettings::IsolationOrigin::YNeg;
    void Execute() const;
};

// Empties every cell labelled above 1; run on the main thread after isolation.
struct VoxelOverride {
    // The grid whose cells go (through EmptyCell, so its bit rows follow).
    VoxelData* voxels = nullptr;
    NativeArray<uint16_t> data;
    void Execute() const;
};

class JobSystem;

class CCL_Isolator final : public VoxelJob, public IVoxIsolation {
public:
    // Labels on `jobs`, which must outlive the isolator.
    CCL_Isolator(JobSystem& jobs, IsoSettings::IsolationOrigin originType, const VoxelData& data);
    ~CCL_Isolator() override { Dispose(); }

    // Copies the grid at once (it must have the size this isolator was made for) and
    // labels it on a worker. Does nothing after Dispose().
    void Begin(const VoxelData& data) override;
    bool IsFinished() override { return handle.IsCompleted(); }
    const NativeArray<uint16_t>& GetResults() override;
    void Dispose() override { VoxelJob::Dispose(); }

    CCL_Job cclJob;
    JobHandle handle;
    NativeArray<Voxel> voxelNative;
    NativeArray<uint16_t> labelingNative;

protected:
    void DisposeAll() override;

private:
    JobSystem& jobs_;
};

}  // namespace ty
