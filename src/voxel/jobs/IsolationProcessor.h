#pragma once
// Cuts the parts labelled 2 and above by the isolator out into grids of their own:
// one box per label, in the order the labels are first met in flat order, holding
// that label's cells and nothing else.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math/Vector.h"
#include "platform/jobs/JobHandle.h"
#include "platform/jobs/NativeArray.h"
#include "platform/jobs/NativeList.h"
#include "voxel/data/VoxelData.h"
#include "voxel/data/VoxelJob.h"
#include "voxel/objects/VoxelObjHooks.h"

namespace ty {

struct IsolationProcessorJob {
    NativeArray<uint16_t> isolationData;
    NativeArray<Voxel> voxels;
    NativeList<Voxel> outputFragments;
    NativeList<Vector3Int> outputLengths;  // min, exclusive max per box
    NativeList<int> checkedLabels;         // the labels cut, in output order
    Vector3Int indexLength;
    void Execute() const;
};

class JobSystem;

class IsolationProcessor final : public VoxelJob, public IIsolationProcessor {
public:
    // Copies `data`'s cells now: later the object only empties cells, so every cell
    // still labelled solid reads the same here. Cuts on `jobs`, which must outlive it.
    IsolationProcessor(JobSystem& jobs, const VoxelData& data);
    ~IsolationProcessor() override { Dispose(); }

    // `labels` must have one entry per cell of the grid this processor was made for.
    void ProcessIsolationData(const NativeArray<uint16_t>& labels) override;
    bool ProcessorCompleted() override { return handle.IsCompleted(); }
    std::vector<std::unique_ptr<VoxelData>> CreateFragments(
        const VoxelData& data, std::vector<Vector3>& positions) override;
    void Dispose() override { VoxelJob::Dispose(); }

    NativeArray<Voxel> voxels;
    NativeList<Voxel> outputFragments;
    NativeList<Vector3Int> outputLengths;
    NativeList<int> checkedLabels;
    IsolationProcessorJob processorJob;
    JobHandle handle;

protected:
    void DisposeAll() override;

private:
    JobSystem& jobs_;
};

}  // namespace ty
