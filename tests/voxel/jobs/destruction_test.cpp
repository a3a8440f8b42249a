#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "voxel/data/VoxelData.h"
#include "voxel/jobs/DestructionReference.h"
#include "voxel/jobs/TestJobs.h"
#include "voxel/jobs/VoxelDestructor.h"

namespace ty {
namespace {

using Type = DestructionData::DestructionType;

std::vector<int> Search(Vector3Int size, const DestructionData& data) {
    VoxelDestructor destructor(test::TestJobs(), size);
    destructor.Prepare(data);
    const NativeList<int>& out = destructor.GetData();  // completes the job if no worker ran it
    EXPECT_TRUE(destructor.isFinished());
    auto span = out.AsSpan();
    return {span.begin(), span.end()};
}

// The literal full scan for the same request.
std::vector<int> FullScan(Vector3Int size, const DestructionData& data) {
    NativeList<int> out(16);
    const std::array<int, 2> xy = {size.x, size.y};
    const int n = size.x * size.y * size.z;
    switch (data.destructionType) {
        case Type::Sphere:
            // Sphere and line take the squared range, the cube takes the plain one, because it
            // compares each axis by itself and not a summed square.
            reference::SphereSearch({out, xy, data.start, data.range * data.range}, n);
            break;
        case Type::Cube:
            reference::CubeSearch({out, xy, data.start, data.range}, n);
            break;
        case Type::Line:
            reference::LineSearch({out, xy, data.start, data.end, data.range * data.range}, n);
            break;
    }
    std::vector<int> result(out.AsSpan().begin(), out.AsSpan().end());
    out.Dispose();
    return result;
}

// Sorting lets a test name its points in any order and still match the ascending search result.
// Points must lie inside the grid and be distinct, since a repeated point stays in the list twice.
std::vector<int> Cells(Vector3Int size, std::vector<Vector3Int> points) {
    std::vector<int> out;
    for (auto p : points) out.push_back(VoxelData::To1D(p.x, p.y, p.z, size));
    std::sort(out.begin(), out.end());
    return out;
}

TEST(VoxelDestructor, ShapesOnTheirBoundaries) {
    const Vector3Int size(5, 5, 5);
    const Vector3 c(2, 2, 2);
    // Range 1 reaches the six face neighbours (distance 1) but not the diagonals (sqrt 2).
    EXPECT_EQ(
        Search(size, {Type::Sphere, c, {}, 1}),
        Cells(size, {{2, 2, 2}, {1, 2, 2}, {3, 2, 2}, {2, 1, 2}, {2, 3, 2}, {2, 2, 1}, {2, 2, 3}}));
    // Just under 1 the face neighbours drop out, which pins the comparison as inclusive at 1 and
    // not rounded.
    EXPECT_EQ(Search(size, {Type::Sphere, c, {}, 0.999f}), Cells(size, {{2, 2, 2}}));

    std::vector<Vector3Int> block;
    for (int z = 1; z <= 3; ++z)
        for (int y = 1; y <= 3; ++y)
            for (int x = 1; x <= 3; ++x) block.push_back({x, y, z});
    // Each axis is tested alone, so the corners belong as well: 3 * 3 * 3 = 27 cells.
    EXPECT_EQ(Search(size, {Type::Cube, c, {}, 1}), Cells(size, block));
    // From x = 2.5 both 2 and 3 are exactly 0.5 away and count. In y and z the next cells are 1
    // away and do not.
    EXPECT_EQ(Search(size, {Type::Cube, {2.5f, 2, 2}, {}, 0.5f}),
              Cells(size, {{2, 2, 2}, {3, 2, 2}}));

    // A zero-length line is the sphere around its point.
    EXPECT_EQ(Search(size, {Type::Line, c, c, 1.5f}), Search(size, {Type::Sphere, c, {}, 1.5f}));
    // Radius 1 around the segment x = 1..3 at y = z = 2: the cells exactly 1 away count,
    // the capsule ends reach (0, 2, 2) and (4, 2, 2).
    const auto line = Search(size, {Type::Line, {1, 2, 2}, {3, 2, 2}, 1});
    std::vector<Vector3Int> capsule = {{0, 2, 2}, {4, 2, 2}};
    for (int x = 1; x <= 3; ++x)
        for (Vector3Int o : {Vector3Int(0, 0, 0), Vector3Int(0, 1, 0), Vector3Int(0, -1, 0),
                             Vector3Int(0, 0, 1), Vector3Int(0, 0, -1)})
            capsule.push_back(Vector3Int(x, 2, 2) + o);
    // Two end cells plus five in each of three columns, 17 in all.
    EXPECT_EQ(line, Cells(size, capsule));
}

TEST(VoxelDestructor, OutsideTheGridListsOnlyCellsInRange) {
    const Vector3Int size(4, 3, 2);
    // Reaches only to x = -2, short of the grid. Clamping the bounds to the grid must not turn
    // such a miss into a border cell.
    EXPECT_TRUE(Search(size, {Type::Sphere, {-5, 1, 1}, {}, 3}).empty());
    EXPECT_TRUE(Search(size, {Type::Cube, {10, 10, 10}, {}, 2}).empty());
    EXPECT_TRUE(Search(size, {Type::Line, {-9, -9, -9}, {-9, 9, -9}, 1}).empty());
    // The corner cell is exactly 1 away, so a centre outside the grid can still select cells.
    EXPECT_EQ(Search(size, {Type::Sphere, {-1, 0, 0}, {}, 1}), Cells(size, {{0, 0, 0}}));
    // The cube covers x from 3 to 7, of which only x = 3 exists, together with all 3 * 2 cells in
    // y and z.
    EXPECT_EQ(Search(size, {Type::Cube, {5, 2, 1}, {}, 2}),
              Cells(size, {{3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 0, 1}, {3, 1, 1}, {3, 2, 1}}));
    // Empty cells are listed too: the search never looks at the grid's contents.
    EXPECT_EQ(Search(size, {Type::Cube, {0, 0, 0}, {}, 100}).size(), 24u);
}

// Comparisons with NaN are false, so no cell passes the inside test. Any search bounds derived
// from a NaN centre, range or end point must keep that result.
TEST(VoxelDestructor, NanIsNeverInside) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vector3Int size(6, 6, 6);
    EXPECT_TRUE(Search(size, {Type::Sphere, {nan, 1, 1}, {}, 3}).empty());
    EXPECT_TRUE(Search(size, {Type::Sphere, {1, 1, 1}, {}, nan}).empty());
    EXPECT_TRUE(Search(size, {Type::Cube, {1, nan, 1}, {}, 3}).empty());
    EXPECT_TRUE(Search(size, {Type::Line, {1, 1, 1}, {nan, 1, 1}, 3}).empty());
}

TEST(VoxelDestructor, UnknownShapeGivesAnEmptyList) {
    VoxelDestructor destructor(test::TestJobs(), {4, 4, 4});
    destructor.Prepare({Type::Sphere, {1, 1, 1}, {}, 1});
    EXPECT_EQ(destructor.GetData().Length(), 7);
    DestructionData odd(static_cast<Type>(7), {1, 1, 1}, {}, 1);
    destructor.Prepare(odd);
    EXPECT_TRUE(destructor.isFinished());
    EXPECT_EQ(destructor.GetData().Length(), 0);
    destructor.Dispose();
    destructor.Dispose();
}

TEST(VoxelDestructor, BoundedSearchEqualsFullScan) {
    // The fixed seed repeats the same requests on every run. Positions from -6 to 26 put many
    // centres outside even the largest grid, whose sides are 20, 17 and 9.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> pos(-6, 26), radius(0, 12);
    const float inf = std::numeric_limits<float>::infinity();
    const Vector3Int sizes[] = {{20, 17, 9}, {1, 1, 1}, {7, 1, 13}, {0, 0, 0}};
    for (Vector3Int size : sizes) {
        std::vector<DestructionData> requests = {
            {Type::Sphere, {1e7f, 0, 0}, {}, 1e7f},  // too large to bound: full scan
            {Type::Sphere, {3, 3, 3}, {}, inf},
            {Type::Cube, {-inf, 0, 0}, {}, inf},
            {Type::Line, {0, 0, 0}, {inf, 0, 0}, 2},
            {Type::Cube, {2, 2, 2}, {}, -0.0f},
            {Type::Sphere, {2.5f, 2.5f, 2.5f}, {}, 0.70710677f},
        };
        for (int i = 0; i < 300; ++i) {
            const Vector3 a(pos(rng), pos(rng), pos(rng));
            const Vector3 b(pos(rng), pos(rng), pos(rng));
            // Whole and half radii put cells exactly on the boundary.
            float r = radius(rng);
            // For example 3.3 becomes round(6.6) / 2 = 3.5. Even i also uses the snapped start, so
            // each sixth request has both a whole-number centre and a rounded radius.
            if (i % 3 == 0) r = std::round(r * 2) / 2;
            const Vector3 snapped(std::round(a.x), std::round(a.y), std::round(a.z));
            requests.push_back({static_cast<Type>(i % 3), i % 2 ? a : snapped, b, r});
        }
        for (const DestructionData& d : requests) {
            const auto bounded = Search(size, d);
            ASSERT_EQ(bounded, FullScan(size, d))
                << int(d.destructionType) << " at " << d.start.x << "," << d.start.y << ","
                << d.start.z << " r " << d.range;
            // Looks for a neighbouring pair where the first is greater than or equal to the
            // second. Finding none proves strictly ascending order and hence no duplicates.
            EXPECT_TRUE(std::adjacent_find(bounded.begin(), bounded.end(),
                                           std::greater_equal<int>()) == bounded.end());
        }
    }
}

}  // namespace
}  // namespace ty
