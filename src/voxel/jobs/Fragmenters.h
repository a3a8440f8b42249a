#pragma once
// Fragmenters: the cells removed by a destruction request become flying debris.
//   SphereFragmenter - a few chunks, each grown from a random removed cell towards
//                      the +x, +y, +z corner, holding the removed cells within
//                      dx^2 + dy^2 + dz^2 <= r of its origin (r, not r^2: chunks
//                      are sparse on purpose).
//   SingleFragmenter - one chunk holding every removed cell.
//   VoxelFragmenter  - single-voxel bits at a share of the removed cells.
// Each wrapper owns private copies of the grid and of the index list, taken when
// fragmenting starts, so the object may empty the cells while the job runs.
// Removed cells that were already empty are ignored.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/math/Vector.h"
#include "platform/jobs/JobHandle.h"
#include "platform/jobs/NativeArray.h"
#include "platform/jobs/NativeList.h"
#include "voxel/data/VoxelData.h"
#include "voxel/data/VoxelJob.h"
#include "voxel/objects/VoxelObjHooks.h"

namespace ty {

// Output of the chunk jobs: `lengths` holds two entries per box (minimum corner, then
// exclusive maximum corner) and `cells` every box's cells, box after box, in flat order.
// Returns one grid per box with `palette` copied; `positions` gets each box's minimum.
std::vector<std::unique_ptr<VoxelData>> BuildBoxGrids(const NativeList<Voxel>& cells,
                                                      const NativeList<Vector3Int>& lengths,
                                                      const NativeArray<Color>& palette,
                                                      std::vector<Vector3>& positions);

// Keeps, in order, the entries of `list` whose cell in `voxels` is solid (and in range).
void KeepSolidCells(const NativeList<int>& list, const NativeArray<Voxel>& voxels);

struct SphereFragmenterJob {
    NativeList<int> removedVoxels;  // consumed by the run
    NativeArray<Voxel> voxels;
    NativeList<Voxel> outputFragments;
    NativeList<Vector3Int> outputLengths;
    uint32_t seed = 0;
    int sphereMin = 5;
    int sphereMax = 10;  // exclusive
    float fragmentCover = 0.5f;
    Vector3Int indexLength;
    void Execute() const;
};

struct SingleFragmenterJob {
    NativeList<int> removedVoxels;  // consumed by the run
    NativeArray<Voxel> voxels;
    NativeList<Voxel> outputFragments;
    NativeList<Vector3Int> outputLengths;
    Vector3Int indexLength;
    void Execute() const;
};

struct VoxelFragmenterJob {
    NativeList<int> removedVoxels;  // consumed by the run
    NativeArray<Voxel> voxels;
    NativeList<Vector3Int> outputFragments;
    uint32_t seed = 0;
    float cover = 0.5f;
    Vector3Int indexLength;
    void Execute() const;
};

// Radii the chunk search accepts; larger settings are clamped with a warning.
inline constexpr int kMaxSphereFragmentRadius = 64;

class JobSystem;

// Shared by the three wrappers: the buffers and the job handle.
class FragmenterBase : public VoxelJob, public IFragmenter {
public:
    bool IsFinished() override { return handle.IsCompleted(); }
    bool UseVoxelFragments() override { return false; }
    void Dispose() override { VoxelJob::Dispose(); }

    NativeList<int> removedVoxels;
    NativeArray<Voxel> voxels;
    JobHandle handle;

protected:
    // The runs go to `jobs`, which must outlive the fragmenter.
    FragmenterBase(JobSystem& jobs, const VoxelData& data);
    // Completes a run still in flight and takes the private copies.
    void CopyInputs(const VoxelData& data, std::span<const int> removed);
    void DisposeAll() override;

    JobSystem& jobs_;
};

class SphereFragmenter final : public FragmenterBase {
public:
    // `random` (the engine's) draws each run's seed; null uses a private source.
    SphereFragmenter(JobSystem& jobs, const VoxelData& data, Random* random);
    ~SphereFragmenter() override { Dispose(); }

    // `settings` must hold a SphereFragmenterData.
    void StartFragmenting(const VoxelData& data, std::span<const int> removed,
                          const FragmenterSettings& settings) override;
    std::vector<std::unique_ptr<VoxelData>> CreateFragments(
        const VoxelData& data, std::vector<Vector3>& positions) override;

    NativeList<Voxel> outputFragments;
    NativeList<Vector3Int> outputLengths;
    SphereFragmenterJob job;

protected:
    void DisposeAll() override;

private:
    Random* random_;
};

class SingleFragmenter final : public FragmenterBase {
public:
    SingleFragmenter(JobSystem& jobs, const VoxelData& data);
    ~SingleFragmenter() override { Dispose(); }

    // Ignores `settings`.
    void StartFragmenting(const VoxelData& data, std::span<const int> removed,
                          const FragmenterSettings& settings) override;
    std::vector<std::unique_ptr<VoxelData>> CreateFragments(
        const VoxelData& data, std::vector<Vector3>& positions) override;

    NativeList<Voxel> outputFragments;
    NativeList<Vector3Int> outputLengths;
    SingleFragmenterJob job;

protected:
    void DisposeAll() override;
};

class VoxelFragmenter final : public FragmenterBase {
public:
    VoxelFragmenter(JobSystem& jobs, const VoxelData& data, Random* random);
    ~VoxelFragmenter() override { Dispose(); }

    // `settings` must hold a VoxelFragmenterData.
    void StartFragmenting(const VoxelData& data, std::span<const int> removed,
                          const FragmenterSettings& settings) override;
    // No grids: `positions` gets the debris cells' coordinates.
    std::vector<std::unique_ptr<VoxelData>> CreateFragments(
        const VoxelData& data, std::vector<Vector3>& positions) override;
    bool UseVoxelFragments() override { return true; }

    NativeList<Vector3Int> outputFragments;
    VoxelFragmenterJob job;

protected:
    void DisposeAll() override;

private:
    Random* random_;
};

}  // namespace ty
