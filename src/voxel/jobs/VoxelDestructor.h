#pragma once
// The destruction search: lists, on a worker, the flat index of every grid
// cell (solid or empty) whose centre lies inside a request's shape, in
// ascending order without duplicates. Only cells in the shape's bounding box
// are visited; the result is the same as testing every cell.
//
// Per request, on the main thread: Prepare(), then isFinished() once a frame
// until true, then GetData() once. The next Prepare() may follow GetData().
#include <array>

#include "platform/core/math/Vector.h"
#include "platform/jobs/JobHandle.h"
#include "platform/jobs/NativeList.h"
#include "voxel/data/VoxelJob.h"
#include "voxel/jobs/DestructionData.h"

namespace ty {

// indexLength holds the grid's X and Y; Execute walks the `cellCount` cells.
struct SphereDestructorJob {
    NativeList<int> outputIndex;
    std::array<int, 2> indexLength{};
    Vector3 targetPoint;
    float getRadiusSqr = 0;
    void Execute(int cellCount) const;
};

struct CubeDestructorJob {
    NativeList<int> outputIndex;
    std::array<int, 2> indexLength{};
    Vector3 targetPoint;
    float cubeHalfExtend = 0;
    void Execute(int cellCount) const;
};

struct LineDestructorJob {
    NativeList<int> outputIndex;
    std::array<int, 2> indexLength{};
    Vector3 startPoint;
    Vector3 endPoint;
    float radiusSqr = 0;
    void Execute(int cellCount) const;
};

class JobSystem;

class IDestructor {
public:
    virtual ~IDestructor() = default;
    // `data` in voxel space. Returns at once; the search runs on a worker.
    virtual void Prepare(const DestructionData& data) = 0;
    // Waits for the search. The list stays the destructor's and is valid until
    // the next Prepare() or Dispose().
    virtual const NativeList<int>& GetData() = 0;
    // Never waits.
    virtual bool isFinished() = 0;
    virtual void Dispose() = 0;
};

class VoxelDestructor final : public VoxelJob, public IDestructor {
public:
    // `length` is the grid size (X, Y, Z); the searches run on `jobs`, which must
    // outlive the destructor.
    VoxelDestructor(JobSystem& jobs, Vector3Int length);
    ~VoxelDestructor() override { Dispose(); }

    void Prepare(const DestructionData& data) override;
    const NativeList<int>& GetData() override;
    bool isFinished() override;
    void Dispose() override { VoxelJob::Dispose(); }

    SphereDestructorJob sphereJob;
    CubeDestructorJob cubeJob;
    LineDestructorJob lineJob;
    JobHandle handle;
    int length = 0;
    NativeList<int> outputIndex;

protected:
    void DisposeAll() override;

private:
    JobSystem& jobs_;
};

}  // namespace ty
