#include <gtest/gtest.h>

#include <string>

#include "platform/io/VoxReader.h"
#include "voxel/data/VoxelData.h"
#include "voxel/jobs/GreedyMeshReference.h"
#include "voxel/jobs/MeshSettings.h"

namespace ty {
namespace {

// The content models written at build time by tools/voxgen, read back the way
// the game reads them.
TEST(GeneratedModels, ReadBackUprightWithSeveralColours) {
    struct Case {
        const char* name;
        size_t models;  // in the file
        size_t index;
        Vector3Int size;
        int fillDivisor = 4;  // at least this share of the box is solid
    };
    for (const Case& c : {Case{"crate", 1, 0, {10, 10, 10}}, Case{"barrel", 1, 0, {8, 12, 8}},
                          Case{"wall", 1, 0, {24, 16, 4}}, Case{"tower", 1, 0, {10, 40, 10}},
                          Case{"bricks", 4, 0, {6, 6, 4}}, Case{"bricks", 4, 3, {12, 6, 4}},
                          Case{"ramp", 1, 0, {12, 8, 20}}, Case{"plank", 1, 0, {30, 2, 6}},
                          Case{"steps", 1, 0, {12, 9, 12}}, Case{"pillar", 1, 0, {8, 32, 8}},
                          Case{"cone", 1, 0, {7, 8, 7}}, Case{"fence", 1, 0, {24, 10, 2}},
                          Case{"table", 1, 0, {12, 8, 8}, 6}, Case{"ball", 1, 0, {7, 7, 7}},
                          Case{"barrier", 1, 0, {16, 8, 3}, 6}}) {
        SCOPED_TRACE(testing::Message() << c.name << " model " << c.index);
        std::string error;
        auto file = LoadVoxFromDataFolder(TY_ASSET_BUILD_DIR,
                                          std::string("models/") + c.name + ".vox", &error);
        ASSERT_TRUE(file) << error << " (the ty_assets target writes these)";
        ASSERT_EQ(file->models.size(), c.models);
        EXPECT_TRUE(file->hasPalette) << c.name;
        auto grid = VoxelData::FromModel(file->models[c.index]);
        ASSERT_TRUE(grid) << c.name;
        EXPECT_EQ(grid->length, c.size) << c.name;
        EXPECT_GE(grid->palette.Length(), 4) << c.name;
        EXPECT_GT(grid->GetActiveVoxelCount(), grid->Volume() / c.fillDivisor) << c.name;
        // Standing on its base: the bottom layer holds solid cells.
        int bottom = 0;
        for (int z = 0; z < c.size.z; ++z)
            for (int x = 0; x < c.size.x; ++x)
                bottom += grid->voxels[VoxelData::To1D(x, 0, z, grid->length)].active != 0;
        EXPECT_GT(bottom, 0) << c.name;
        auto mesh = reference::BuildMesh(*grid, 1);
        EXPECT_EQ(mesh->bounds.size, Vector3(c.size.x, c.size.y, c.size.z)) << c.name;
        // Even broken into single cells of six quads each, it stays inside the mesh budget.
        EXPECT_LE(24 * grid->Volume(), kMaxMeshVertices) << c.name;
    }
}

}  // namespace
}  // namespace ty
