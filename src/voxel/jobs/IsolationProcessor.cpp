#include "voxel/jobs/IsolationProcessor.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/jobs/JobSystem.h"
#include "voxel/jobs/Fragmenters.h"

namespace ty {

// One pass finds every label's box and first appearance; each box is then read
// once, instead of rescanning the grid per label.
void IsolationProcessorJob::Execute() const {
    outputFragments.Clear();
    outputLengths.Clear();
    checkedLabels.Clear();
    const Vector3Int s = indexLength;
    // The lists are already cleared, so an empty grid yields no fragments instead of the previous
    // run's.
    if (s.x <= 0 || s.y <= 0 || s.z <= 0) return;
    const int n = s.x * s.y * s.z;
    TY_ASSERT(isolationData.Length() >= n && voxels.Length() >= n,
              "IsolationProcessorJob needs a label and a cell per grid cell");
    const uint16_t* labels = isolationData.Data();

    struct Box {
        Vector3Int lo, hi;
    };
    // One entry for each possible 16-bit label, with -1 for a label not met yet.
    std::vector<int> slotOf(1 << 16, -1);
    std::vector<Box> boxes;
    int i = 0;
    for (int z = 0; z < s.z; ++z)
        for (int y = 0; y < s.y; ++y)
            for (int x = 0; x < s.x; ++x, ++i) {
                const uint16_t l = labels[i];
                // Labels 0 and 1 never become fragments.
                if (l < 2) continue;
                int& slot = slotOf[l];
                if (slot < 0) {
                    // The box and the label are appended together, so a slot indexes both lists.
                    slot = int(boxes.size());
                    boxes.push_back({{x, y, z}, {x, y, z}});
                    checkedLabels.Add(l);
                    continue;
                }
                Box& b = boxes[size_t(slot)];
                // z never decreases during the scan, so the first cell fixes lo.z and the current
                // one is the highest so far; x and y can move either way.
                b.lo = {std::min(b.lo.x, x), std::min(b.lo.y, y), b.lo.z};
                b.hi = {std::max(b.hi.x, x), std::max(b.hi.y, y), z};
            }

    const Voxel* grid = voxels.Data();
    for (size_t k = 0; k < boxes.size(); ++k) {
        const Box& b = boxes[k];
        const uint16_t l = uint16_t(checkedLabels[int(k)]);
        outputLengths.Add(b.lo);
        // The upper corner is stored exclusive. Cells (2, 0, 1) and (4, 1, 1) give corners (2, 0,
        // 1) and (5, 2, 2), a 3x2x1 box of 6 cells.
        outputLengths.Add(b.hi + Vector3Int(1, 1, 1));
        const Vector3Int size = b.hi - b.lo + Vector3Int(1, 1, 1);
        const int start = outputFragments.Length();
        outputFragments.Resize(start + size.x * size.y * size.z, NativeInit::Uninitialized);
        // The pointer is taken after Resize, which may move the storage.
        Voxel* out = outputFragments.Data() + start;
        for (int z = b.lo.z; z <= b.hi.z; ++z)
            for (int y = b.lo.y; y <= b.hi.y; ++y) {
                const int row = VoxelData::To1D(0, y, z, s);
                // Cells of other labels inside the box are written as empty, so overlapping boxes
                // don't duplicate voxels and every uninitialised cell gets a value.
                for (int x = b.lo.x; x <= b.hi.x; ++x)
                    *out++ = labels[row + x] == l ? grid[row + x] : emptyVoxel;
            }
    }
}

IsolationProcessor::IsolationProcessor(JobSystem& jobs, const VoxelData& data)
    : voxels(NativeArray<Voxel>::FromSpan(data.voxels.AsSpan())),
      outputFragments(256),
      outputLengths(8),
      checkedLabels(8),
      jobs_(jobs) {
    processorJob.voxels = voxels;
    processorJob.outputFragments = outputFragments;
    processorJob.outputLengths = outputLengths;
    processorJob.checkedLabels = checkedLabels;
    processorJob.indexLength = data.length;
}

void IsolationProcessor::ProcessIsolationData(const NativeArray<uint16_t>& labels) {
    TY_ASSERT(!dataDisposed, "IsolationProcessor used after Dispose(); create a new one");
    TY_ASSERT(labels.Length() == voxels.Length(),
              "IsolationProcessor needs the labels of the grid it was made for");
    handle.Complete();
    processorJob.isolationData = labels;
    handle = jobs_.Schedule([job = processorJob] { job.Execute(); });
}

std::vector<std::unique_ptr<VoxelData>> IsolationProcessor::CreateFragments(
    const VoxelData& data, std::vector<Vector3>& positions) {
    handle.Complete();
    return BuildBoxGrids(outputFragments, outputLengths, data.palette, positions);
}

void IsolationProcessor::DisposeAll() {
    handle.Complete();
    // The labels came from the caller, so they are let go here without being disposed.
    processorJob.isolationData = {};
    voxels.Dispose();
    outputFragments.Dispose();
    outputLengths.Dispose();
    checkedLabels.Dispose();
}

}  // namespace ty
