#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "voxel/data/GreedyBoxes.h"
#include "voxel/data/VoxelData.h"

namespace ty {
namespace {

struct Grid {
    Vector3Int size;
    std::vector<Voxel> cells;
    explicit Grid(Vector3Int s) : size(s), cells(size_t(s.x) * s.y * s.z) {}
    void Set(int x, int y, int z) { cells[size_t(VoxelData::To1D(x, y, z, size))] = Voxel(1, 1); }
};

// How many boxes hold each cell: exactly the solid cells, once each.
void ExpectExactCover(const Grid& g, const std::vector<CellBox>& boxes) {
    std::vector<int> hits(g.cells.size(), 0);
    for (const CellBox& b : boxes) {
        ASSERT_TRUE(b.min.x <= b.max.x && b.min.y <= b.max.y && b.min.z <= b.max.z);
        ASSERT_TRUE(b.min.x >= 0 && b.min.y >= 0 && b.min.z >= 0);
        ASSERT_TRUE(b.max.x < g.size.x && b.max.y < g.size.y && b.max.z < g.size.z);
        for (int z = b.min.z; z <= b.max.z; ++z)
            for (int y = b.min.y; y <= b.max.y; ++y)
                for (int x = b.min.x; x <= b.max.x; ++x)
                    ++hits[size_t(VoxelData::To1D(x, y, z, g.size))];
    }
    for (size_t i = 0; i < hits.size(); ++i)
        ASSERT_EQ(hits[i], g.cells[i].IsSolid() ? 1 : 0) << "cell " << i;
}

TEST(GreedyBoxes, ShapesMergeIntoFewBoxes) {
    struct Case {
        const char* name;
        Vector3Int size;
        bool (*solid)(int x, int y, int z);
        size_t boxes;
    };
    const Case cases[] = {
        {"empty", {4, 4, 4}, [](int, int, int) { return false; }, 0},
        {"full", {5, 3, 7}, [](int, int, int) { return true; }, 1},
        {"slab", {6, 6, 6}, [](int, int y, int) { return y >= 2 && y <= 3; }, 1},
        // An L in x-y, prismatic along z: the foot and the upright.
        {"L", {4, 4, 3}, [](int x, int y, int) { return y == 0 || x == 0; }, 2},
        // Ring walls round an empty middle, full height.
        {"ring",
         {5, 4, 5},
         [](int x, int, int z) { return x == 0 || x == 4 || z == 0 || z == 4; },
         4},
        {"checker", {3, 3, 3}, [](int x, int y, int z) { return (x + y + z) % 2 == 0; }, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid g(c.size);
        for (int z = 0; z < c.size.z; ++z)
            for (int y = 0; y < c.size.y; ++y)
                for (int x = 0; x < c.size.x; ++x)
                    if (c.solid(x, y, z)) g.Set(x, y, z);
        const std::vector<CellBox> boxes = GreedyBoxes(g.cells, g.size);
        ExpectExactCover(g, boxes);
        EXPECT_EQ(boxes.size(), c.boxes);
    }
}

TEST(GreedyBoxes, RandomGridsAreCoveredExactly) {
    std::mt19937 rng(7);
    for (int fill : {10, 50, 90}) {
        SCOPED_TRACE(fill);
        Grid g({9, 7, 11});
        for (size_t i = 0; i < g.cells.size(); ++i)
            if (int(rng() % 100) < fill) g.cells[i] = Voxel(2, 1);
        ExpectExactCover(g, GreedyBoxes(g.cells, g.size));
    }
}

TEST(GreedyBoxes, MismatchedSizeGivesNoBoxes) {
    Grid g({2, 2, 2});
    g.Set(0, 0, 0);
    EXPECT_TRUE(GreedyBoxes(g.cells, {2, 2, 3}).empty());
    EXPECT_TRUE(GreedyBoxes({}, {0, 0, 0}).empty());
}

// Cell (x, y, z) spans (x +- 0.5) voxels: a box of cells 1..3 along x at 0.1 m a voxel
// is 0.3 m long about 0.2 m.
TEST(GreedyBoxes, LocalBoxesSitOnTheCellCentres) {
    const CellBox cells[] = {{{1, 0, 2}, {3, 0, 2}}};
    const std::vector<LocalBox> local = ToLocalBoxes(cells, 0.1f);
    ASSERT_EQ(local.size(), 1u);
    EXPECT_NEAR(local[0].center.x, 0.2f, 1e-6f);
    EXPECT_NEAR(local[0].center.y, 0.0f, 1e-6f);
    EXPECT_NEAR(local[0].center.z, 0.2f, 1e-6f);
    EXPECT_NEAR(local[0].size.x, 0.3f, 1e-6f);
    EXPECT_NEAR(local[0].size.y, 0.1f, 1e-6f);
    EXPECT_NEAR(local[0].size.z, 0.1f, 1e-6f);
}

}  // namespace
}  // namespace ty
