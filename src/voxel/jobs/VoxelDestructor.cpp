#include "voxel/jobs/VoxelDestructor.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/jobs/JobSystem.h"
#include "voxel/jobs/DestructionShapes.h"

namespace ty {
namespace {

// Inputs up to this magnitude keep float rounding far below the one-cell margin
// added around a shape's box, so no cell outside the box can pass the test.
constexpr double kBoundedLimit = 1e6;
constexpr double kMargin = 1.0;

struct Box {
    double lo[3];
    double hi[3];
};

bool Bounded(double v) { return std::isfinite(v) && std::fabs(v) <= kBoundedLimit; }

// Calls test on every cell centre, ascending by flat index. With a box, only
// cells inside it are visited.
template <class Test>
void Scan(const NativeList<int>& out, std::array<int, 2> xy, int cellCount, const Box* box,
          Test test) {
    const int X = xy[0], Y = xy[1];
    if (X <= 0 || Y <= 0 || cellCount <= 0) return;
    const int Z = cellCount / (X * Y);
    int lo[3] = {0, 0, 0};
    int hi[3] = {X - 1, Y - 1, Z - 1};
    if (box) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = static_cast<int>(std::max<double>(lo[k], std::ceil(box->lo[k])));
            hi[k] = static_cast<int>(std::min<double>(hi[k], std::floor(box->hi[k])));
            if (lo[k] > hi[k]) return;
        }
    }
    for (int z = lo[2]; z <= hi[2]; ++z) {
        for (int y = lo[1]; y <= hi[1]; ++y) {
            const int row = (y + z * Y) * X;
            for (int x = lo[0]; x <= hi[0]; ++x) {
                if (test(Vector3(float(x), float(y), float(z)))) out.Add(row + x);
            }
        }
    }
}

// Box of [a - reach, b + reach] plus the margin, or null when the inputs are
// too large (or infinite) to bound safely.
bool MakeBox(Vector3 a, Vector3 b, double reach, Box& box) {
    if (!Bounded(reach)) return false;
    for (int k = 0; k < 3; ++k) {
        if (!Bounded(a[k]) || !Bounded(b[k])) return false;
        box.lo[k] = std::min<double>(a[k], b[k]) - reach - kMargin;
        box.hi[k] = std::max<double>(a[k], b[k]) + reach + kMargin;
    }
    return true;
}

bool AnyNan(Vector3 v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

}  // namespace

void SphereDestructorJob::Execute(int cellCount) const {
    // NaN anywhere makes every distance test false; a negative square admits nothing.
    if (AnyNan(targetPoint) || std::isnan(getRadiusSqr) || getRadiusSqr < 0) return;
    const Vector3 t = targetPoint;
    const float r2 = getRadiusSqr;
    Box box;
    const bool bounded = MakeBox(t, t, std::sqrt(double(r2)), box);
    Scan(outputIndex, indexLength, cellCount, bounded ? &box : nullptr,
         [&](Vector3 p) { return destruction::SphereContains(p, t, r2); });
}

void CubeDestructorJob::Execute(int cellCount) const {
    if (AnyNan(targetPoint) || std::isnan(cubeHalfExtend) || cubeHalfExtend < 0) return;
    const Vector3 t = targetPoint;
    const float h = cubeHalfExtend;
    Box box;
    const bool bounded = MakeBox(t, t, h, box);
    Scan(outputIndex, indexLength, cellCount, bounded ? &box : nullptr,
         [&](Vector3 p) { return destruction::CubeContains(p, t, h); });
}

void LineDestructorJob::Execute(int cellCount) const {
    if (AnyNan(startPoint) || AnyNan(endPoint) || std::isnan(radiusSqr) || radiusSqr < 0) return;
    const Vector3 a = startPoint, b = endPoint;
    const float r2 = radiusSqr;
    Box box;
    const bool bounded = MakeBox(a, b, std::sqrt(double(r2)), box);
    Scan(outputIndex, indexLength, cellCount, bounded ? &box : nullptr,
         [&](Vector3 p) { return destruction::IsPointWithinRadius(p, a, b, r2); });
}

VoxelDestructor::VoxelDestructor(JobSystem& jobs, Vector3Int size) : jobs_(jobs) {
    TY_ASSERT(size.x >= 0 && size.y >= 0 && size.z >= 0,
              "VoxelDestructor needs the grid size of a VoxelData");
    length = size.x * size.y * size.z;
    outputIndex = NativeList<int>(64);
    const std::array<int, 2> xy = {size.x, size.y};
    sphereJob.outputIndex = cubeJob.outputIndex = lineJob.outputIndex = outputIndex;
    sphereJob.indexLength = cubeJob.indexLength = lineJob.indexLength = xy;
}

void VoxelDestructor::Prepare(const DestructionData& data) {
    TY_ASSERT(!dataDisposed, "VoxelDestructor used after Dispose(); create a new one");
    handle.Complete();  // a stray earlier search must not write into the cleared list
    outputIndex.Clear();
    const int n = length;
    using Type = DestructionData::DestructionType;
    switch (data.destructionType) {
        case Type::Cube:
            cubeJob.cubeHalfExtend = data.range;
            cubeJob.targetPoint = data.start;
            handle = jobs_.Schedule([job = cubeJob, n] { job.Execute(n); });
            break;
        case Type::Line:
            lineJob.radiusSqr = data.range * data.range;
            lineJob.startPoint = data.start;
            lineJob.endPoint = data.end;
            handle = jobs_.Schedule([job = lineJob, n] { job.Execute(n); });
            break;
        case Type::Sphere:
            sphereJob.getRadiusSqr = data.range * data.range;
            sphereJob.targetPoint = data.start;
            handle = jobs_.Schedule([job = sphereJob, n] { job.Execute(n); });
            break;
        default:
            break;  // unknown shape: nothing scheduled, the handle stays as it was
    }
}

const NativeList<int>& VoxelDestructor::GetData() {
    handle.Complete();
    return outputIndex;
}

bool VoxelDestructor::isFinished() { return handle.IsCompleted(); }

void VoxelDestructor::DisposeAll() {
    handle.Complete();
    outputIndex.Dispose();
}

}  // namespace ty
