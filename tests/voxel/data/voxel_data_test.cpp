/*
 * Checks the voxel grid from single cells up: comparison, flat indexing, counting, copying,
 * disposal and building from a parsed model. Grids own their buffers, so the copy and move tests
 * look at who holds the data afterwards. The small builders Grid and Model supply the input, and
 * one test reads a real file through the same conversion. The last part covers the dispose-once
 * rule of the job base class.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/io/VoxReader.h"
#include "voxel/data/VoxelData.h"
#include "voxel/data/VoxelJob.h"

namespace ty {
namespace {

// Any active value other than zero counts as solid, so 1 and 2 are equal, while colour and normal
// must match exactly.
TEST(Voxel, EqualsComparesSolidityAsBoolean) {
    struct Case {
        Voxel a, b;
        bool equal;
    };
    const Case cases[] = {
        {{3, 1, 0}, {3, 2, 0}, true},  {{3, 0, 0}, {3, 1, 0}, false}, {{3, 1, 1}, {3, 1, 2}, false},
        {{3, 1, 0}, {4, 1, 0}, false}, {{0, 0, 0}, emptyVoxel, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a.Equals(c.b), c.equal) << int(c.a.active);
    const Voxel copy = Voxel(7, 2, 2).CreateCopy();
    EXPECT_EQ(copy.color, 7);
    EXPECT_EQ(copy.active, 2);
    EXPECT_EQ(copy.normal, 0);
}

// X runs fastest, then Y, then Z: the index is x + 3y + 12z for this size. The last cell (2, 3, 4)
// gives 2 + 9 + 48 = 59, and the loop covers all 60.
TEST(VoxelData, FlatIndexRoundTrips) {
    const Vector3Int size(3, 4, 5);
    EXPECT_EQ(VoxelData::To1D(2, 0, 0, size), 2);
    EXPECT_EQ(VoxelData::To1D(0, 1, 0, size), 3);
    EXPECT_EQ(VoxelData::To1D(0, 0, 1, size), 12);
    for (int i = 0; i < 60; ++i) {
        const Vector3Int p = VoxelData::To3D(i, size);
        EXPECT_EQ(VoxelData::To1D(p.x, p.y, p.z, size), i);
    }
}

// Builds a grid with the given number of solid cells spread evenly over it: 150 in 300 cells fills
// every second one. The number must not exceed the cell count, or positions repeat and fewer cells
// are solid. With 0 the loop is skipped, so nothing is divided by zero.
VoxelData Grid(Vector3Int size, int solid) {
    std::vector<Voxel> cells(size_t(size.x) * size.y * size.z);
    for (int i = 0; i < solid; ++i) cells[size_t(i) * cells.size() / solid] = Voxel(0, 1);
    const Color grey(0.5f, 0.5f, 0.5f, 1);
    return VoxelData(cells, std::span<const Color>(&grey, 1), size);
}

TEST(VoxelData, CountsOnBothPaths) {
    struct Case {
        Vector3Int size;
        int solid;
    };
    // 199 cells count in a loop, 200 and more through the count job.
    for (const Case c : {Case{{0, 0, 0}, 0}, Case{{199, 1, 1}, 199}, Case{{200, 1, 1}, 200},
                         Case{{10, 10, 3}, 150}, Case{{4, 4, 4}, 0}}) {
        VoxelData grid = Grid(c.size, c.solid);
        EXPECT_EQ(grid.GetActiveVoxelCount(), c.solid);
        EXPECT_EQ(grid.IsEmpty(), c.solid == 0);
        // The comparison is strict, so a grid is not larger than its own count. An empty grid
        // answers false even for a limit of -1.
        EXPECT_FALSE(grid.ActiveCountLarger(c.solid));
        EXPECT_EQ(grid.ActiveCountLarger(c.solid - 1), c.solid > 0);
    }
}

TEST(VoxelData, CachedCopiesAreSeparateAndClearNormals) {
    VoxelData grid = Grid({2, 2, 2}, 8);
    grid.voxels[3] = Voxel(0, 1, 2);
    // The first conversion keeps the normals; only GetCopy resets them to 0.
    CachedVoxelData cached = grid.ToCachedVoxelData();
    EXPECT_EQ(cached.voxels[3].normal, 2);
    CachedVoxelData copy = cached.GetCopy();
    EXPECT_EQ(copy.voxels[3].normal, 0);
    EXPECT_EQ(copy.length, Vector3Int(2, 2, 2));

    // Both grids are built from one cached copy. Changing a must reach neither b nor the cached
    // data, which could otherwise spoil every later grid made from it.
    VoxelData a(copy), b(copy);
    a.voxels[0] = emptyVoxel;
    a.palette[0] = Color::red();
    EXPECT_EQ(b.voxels[0].active, 1);
    EXPECT_EQ(b.palette[0], Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(copy.voxels[0].active, 1);
    EXPECT_EQ(a.GetActiveVoxelCount(), 7);
}

TEST(VoxelData, DisposeIsSafeWithoutBuffersAndTwice) {
    VoxelData never;
    never.Dispose();
    EXPECT_TRUE(never.IsEmpty());
    VoxelData grid = Grid({2, 1, 1}, 1);
    grid.Dispose();
    grid.Dispose();
    EXPECT_FALSE(grid.voxels.IsCreated());
    VoxelData moved = Grid({2, 1, 1}, 2);
    VoxelData target(std::move(moved));
    // The move hands over the buffers, so the source holds none and only the target has them to
    // free.
    EXPECT_FALSE(moved.voxels.IsCreated());
    EXPECT_EQ(target.GetActiveVoxelCount(), 2);
}

VoxModel Model(Vector3 size, std::vector<VoxModel::V> voxels) {
    VoxModel m;
    m.size = size;
    m.voxels = std::move(voxels);
    return m;
}

TEST(VoxelData, FromModelCollectsPaletteInOrderOfFirstUse) {
    // The alphas differ on purpose: each palette colour must come out with alpha 1 whatever the
    // file says.
    const Color32 a(255, 0, 0, 0), b(0, 51, 255, 10), c(1, 2, 3, 255);
    // The size rounds down; a repeated position keeps the later voxel.
    VoxModel model =
        Model({3.9f, 1, 2},
              {{{2, 0, 1}, b}, {{0, 0, 0}, a}, {{1, 0, 0}, b}, {{2, 0, 1}, c}, {{0, 0, 1}, a}});
    LogCapture log;
    auto grid = VoxelData::FromModel(model);
    ASSERT_TRUE(grid);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(grid->length, Vector3Int(3, 1, 2));
    // The palette order is b, a, c, as the colours first appear. Cell (2, 0, 1) is written twice
    // and ends with c, index 2, so five voxels fill only four cells.
    ASSERT_EQ(grid->palette.Length(), 3);
    EXPECT_EQ(grid->palette[0], Color(0, 51 / 255.0f, 1, 1));
    EXPECT_EQ(grid->palette[1], Color(1, 0, 0, 1));
    EXPECT_EQ(grid->palette[2], Color(1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 1));
    const auto at = [&](int x, int y, int z) {
        return grid->voxels[VoxelData::To1D(x, y, z, grid->length)];
    };
    EXPECT_TRUE(at(2, 0, 1).Equals(Voxel(2, 1)));
    EXPECT_TRUE(at(0, 0, 0).Equals(Voxel(1, 1)));
    EXPECT_TRUE(at(1, 0, 0).Equals(Voxel(0, 1)));
    EXPECT_TRUE(at(0, 0, 1).Equals(Voxel(1, 1)));
    EXPECT_EQ(grid->GetActiveVoxelCount(), 4);
}

TEST(VoxelData, FromModelRefusesVoxelOutsideTheSize) {
    const Color32 red(255, 0, 0, 255);
    // Each position breaks one axis: x and y sit exactly one past the end, z is below zero. The
    // first voxel is valid, so the error names voxel 1, and no partial grid is returned.
    for (Vector3 bad : {Vector3(3, 0, 0), Vector3(0, 2, 0), Vector3(0, 0, -1)}) {
        LogCapture log;
        EXPECT_FALSE(VoxelData::FromModel(Model({3, 2, 2}, {{{0, 0, 0}, red}, {bad, red}})));
        EXPECT_TRUE(log.Contains("Error sorting Voxel Array! \n Voxel: 1, Array Position: " +
                                 std::to_string(int(bad.x)) + "/" + std::to_string(int(bad.y)) +
                                 "/" + std::to_string(int(bad.z))));
    }
}

TEST(VoxelData, FromReaderModel) {
    auto file = LoadVoxFile(std::string(TY_TEST_DATA_DIR) + "/vox/cube3.vox");
    ASSERT_TRUE(file);
    auto grid = VoxelData::FromModel(file->models[0]);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GetActiveVoxelCount(), 12);
    ASSERT_EQ(grid->palette.Length(), 3);
    // The green voxel's alpha of 200 is replaced by 1; Y-up puts it at (2, 2, 2).
    EXPECT_EQ(grid->palette[2], Color(30 / 255.0f, 200 / 255.0f, 30 / 255.0f, 1));
    EXPECT_EQ(grid->voxels[VoxelData::To1D(2, 2, 2, grid->length)].color, 2);
    // The red column rises along Y from file (0, 0, 1..2).
    EXPECT_EQ(grid->voxels[VoxelData::To1D(0, 2, 0, grid->length)].color, 1);
}

class CountingJob final : public VoxelJob {
public:
    // Dispose has to be called here and not left to the base destructor, because by then this
    // class's DisposeAll can no longer be reached through the virtual call.
    ~CountingJob() override { Dispose(); }
    int disposeAllCalls = 0;

protected:
    void DisposeAll() override { ++disposeAllCalls; }
};

TEST(VoxelJob, DisposeRunsDisposeAllOnce) {
    CountingJob job;
    EXPECT_FALSE(job.dataDisposed);
    job.Dispose();
    // The second call finds dataDisposed already set and must not free anything again.
    job.Dispose();
    EXPECT_TRUE(job.dataDisposed);
    EXPECT_EQ(job.disposeAllCalls, 1);
}

}  // namespace
}  // namespace ty
