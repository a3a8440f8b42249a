#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "platform/core/Log.h"
#include "voxel/jobs/Fragmenters.h"
#include "voxel/jobs/TestJobs.h"
#include "voxel/jobs/XorShift.h"

namespace ty {
namespace {

// Every cell is solid. The colour is an index into the three palette entries, so it must stay
// below 3.
std::unique_ptr<VoxelData> SolidGrid(Vector3Int size, uint8_t color = 1) {
    std::vector<Voxel> cells(size_t(size.x) * size.y * size.z, Voxel(color, 1));
    const Color palette[3] = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    return std::make_unique<VoxelData>(cells, palette, size);
}

// Runs a chunk job on private lists; returns the grids it describes.
template <class Job>
std::vector<std::unique_ptr<VoxelData>> RunChunks(Job job, const VoxelData& grid,
                                                  const std::vector<int>& removed,
                                                  std::vector<Vector3>& positions) {
    // The job fields are handles to these lists: Execute writes through them, and the results are
    // read from out and lengths afterwards. The grids must be built before the lists are disposed.
    NativeList<int> list(8);
    list.AddRange(removed);
    NativeArray<Voxel> cells = NativeArray<Voxel>::FromSpan(grid.voxels.AsSpan());
    NativeList<Voxel> out(8);
    NativeList<Vector3Int> lengths(2);
    job.removedVoxels = list;
    job.voxels = cells;
    job.outputFragments = out;
    job.outputLengths = lengths;
    job.indexLength = grid.length;
    job.Execute();
    auto grids = BuildBoxGrids(out, lengths, grid.palette, positions);
    list.Dispose();
    cells.Dispose();
    out.Dispose();
    lengths.Dispose();
    return grids;
}

// Sets only the parameters; the caller still has to attach the lists, the cells and the grid size
// before Execute.
SphereFragmenterJob SphereJob(int rMin, int rMax, float cover, uint32_t seed) {
    SphereFragmenterJob job;
    job.sphereMin = rMin;
    job.sphereMax = rMax;
    job.fragmentCover = cover;
    job.seed = seed;
    return job;
}

// The chunk search as written: linear list scans and erasures.
struct LiteralChunks {
    std::vector<Voxel> cells;
    // Two entries for each chunk: its first cell, then the corner one past its last cell. Their
    // difference is the chunk's size.
    std::vector<Vector3Int> lengths;
};
LiteralChunks LiteralSphere(const VoxelData& grid, std::vector<int> list, int rMin, int rMax,
                            float cover, uint32_t seed) {
    LiteralChunks out;
    // Walks backwards so that an erase moves only entries already visited. Empty cells must go
    // before the count below, which depends on the list length.
    for (int i = int(list.size()) - 1; i >= 0; --i)
        if (!grid.voxels[list[size_t(i)]].IsSolid()) list.erase(list.begin() + i);
    if (list.empty()) return out;
    // Number of attempts is cover times cells divided by the mean radius, cut to an integer. With
    // cover 0.5, 30 cells and radii 5 and 10 it is 0.5 * 30 / 7.5 = 2.
    const int c = int(cover * (float(list.size()) / (float(rMin + rMax) * 0.5f)));
    XorShift32 rng(seed);
    const Vector3Int s = grid.length;
    for (int k = 0; k < c && !list.empty(); ++k) {
        // The draw picks a position in the list and not a cell index, so the order of the
        // remaining entries decides the origin. The origin is drawn before the radius; swapping
        // the two would change every later chunk.
        const Vector3Int o = VoxelData::To3D(list[size_t(rng.NextInt(int(list.size())))], s);
        const int r = rng.NextInt(rMin, rMax);
        out.lengths.push_back(o);
        int layers = 0;
        for (int dz = 0; dz <= r; ++dz) {
            ++layers;
            bool solid = false;
            for (int dy = 0; dy <= r; ++dy)
                for (int dx = 0; dx <= r; ++dx) {
                    const Vector3Int p = o + Vector3Int(dx, dy, dz);
                    auto it = list.end();
                    // The grid check comes before To1D, because a coordinate past an edge would
                    // give the index of some other cell.
                    if (dx * dx + dy * dy + dz * dz <= r && p.x < s.x && p.y < s.y && p.z < s.z)
                        it = std::find(list.begin(), list.end(), VoxelData::To1D(p.x, p.y, p.z, s));
                    if (it == list.end()) {
                        // Misses are stored as empty cells, so that each layer has exactly (r + 1)
                        // * (r + 1) entries and the flat list can be read back as a box.
                        out.cells.push_back(emptyVoxel);
                        continue;
                    }
                    // Removes only the first match and keeps the order of the rest. A cell listed
                    // twice can therefore be taken again by a later chunk.
                    list.erase(it);
                    out.cells.push_back(grid.voxels[VoxelData::To1D(p.x, p.y, p.z, s)]);
                    solid = true;
                }
            // Stops after the first layer without a solid cell. That layer is already written and
            // counted, so it belongs to the box.
            if (!solid) break;
        }
        out.lengths.push_back(o + Vector3Int(r + 1, r + 1, layers));
    }
    return out;
}

TEST(XorShift, SequenceAndSeed) {
    XorShift32 a(1);
    EXPECT_EQ(a.state, 270369u);  // advanced once at seeding
    // The results fit scaling the current state to the range and then stepping it. The second draw
    // works from state 67634689, and 67634689 * 100 / 2^32 = 1.57 gives 1.
    EXPECT_EQ(a.NextInt(10), 0);
    EXPECT_EQ(a.NextInt(100), 1);
    EXPECT_EQ(a.NextInt(1000), 616);
    EXPECT_EQ(a.state, 307599695u);

    XorShift32 b(XorShift32::SeedFromValue(0.5f));
    EXPECT_EQ(b.state, 1358634866u);
    // The upper bound is exclusive: the state is 0.316 of the full range, and 5 + int(0.316 * 5) =
    // 6.
    EXPECT_EQ(b.NextInt(5, 10), 6);
    EXPECT_EQ(b.NextInt(5, 10), 6);
    EXPECT_EQ(b.NextInt(5, 10), 8);
    EXPECT_EQ(b.NextInt(0, 7), 6);
    // An empty range returns its lower bound.
    EXPECT_EQ(b.NextInt(4, 4), 4);

    EXPECT_EQ(XorShift32::SeedFromValue(0.5f), 61728396u);
    // Exactly twice the seed for 0.5: seeds grow linearly with the value in single precision.
    EXPECT_EQ(XorShift32::SeedFromValue(1.0f), 123456792u);
    EXPECT_EQ(XorShift32::SeedFromValue(0.0f), 0u);
}

TEST(SphereFragments, CountFollowsCoverOverMeanRadius) {
    // Cells 20 apart: each chunk takes only its origin, so every attempt yields a chunk.
    auto grid = SolidGrid({600, 1, 1});
    for (int count : {30, 14, 45}) {
        std::vector<int> removed;
        // 13 and 30 share no factor, so the first 30 values of i hit 30 different cells in mixed
        // order, the last at x = 580. With 45 entries the first 15 cells are listed twice, and the
        // repeats count toward the cover.
        for (int i = 0; i < count; ++i) removed.push_back(i * 13 % 30 * 20);
        std::vector<Vector3> positions;
        auto grids = RunChunks(SphereJob(5, 10, 0.5f, 99), *grid, removed, positions);
        // With mean radius 7.5 the counts are 0.5 * 30 / 7.5 = 2, 0.5 * 14 / 7.5 = 0.93, cut to 0,
        // and 0.5 * 45 / 7.5 = 3.
        const size_t want = count == 30 ? 2 : (count == 14 ? 0 : 3);
        EXPECT_EQ(grids.size(), want) << count;
        EXPECT_EQ(positions.size(), want) << count;
        for (auto& g : grids) EXPECT_EQ(g->GetActiveVoxelCount(), 1);
    }
}

TEST(SphereFragments, ChunkHoldsCellsWithinRadiusNotRadiusSquared) {
    auto grid = SolidGrid({20, 20, 20}, 2);
    const Vector3Int s = grid->length;
    // Seed 1 draws entry 0 first, so the chunk grows from (0, 0, 0) with r = 5.
    {
        const std::vector<int> removed = {0, VoxelData::To1D(2, 1, 0, s),
                                          VoxelData::To1D(2, 1, 1, s)};
        std::vector<Vector3> positions;
        // 2.0 * 3 / 5.5 = 1.09 allows one chunk. As the upper radius is exclusive, 5 and 6 always
        // give r = 5.
        auto grids = RunChunks(SphereJob(5, 6, 2.0f, 1), *grid, removed, positions);
        ASSERT_EQ(grids.size(), 1u);
        const VoxelData& g = *grids[0];
        EXPECT_EQ(positions[0], Vector3(0, 0, 0));
        EXPECT_EQ(g.length, Vector3Int(6, 6, 2));  // the second layer holds nothing: stop
        EXPECT_TRUE(g.voxels[VoxelData::To1D(2, 1, 0, g.length)].IsSolid());   // 5 <= 5
        EXPECT_FALSE(g.voxels[VoxelData::To1D(2, 1, 1, g.length)].IsSolid());  // 6 > 5
        EXPECT_EQ(g.GetActiveVoxelCount(), 2);
    }
    std::vector<int> removed;  // a 6x6x6 block at the origin
    for (int z = 0; z < 6; ++z)
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) removed.push_back(VoxelData::To1D(x, y, z, s));
    grid->voxels[VoxelData::To1D(0, 0, 5, s)] = emptyVoxel;  // listed, not solid
    for (uint32_t seed : {2u, 3u, 77u, 12345u, 99999u}) {
        // One chunk: 0.04 * 215 / 5.5 = 1.56.
        std::vector<Vector3> positions;
        auto grids = RunChunks(SphereJob(5, 6, 0.04f, seed), *grid, removed, positions);
        ASSERT_EQ(grids.size(), 1u);
        // Positions carry the chunk's first cell as floats; rounding recovers the cell drawn by
        // the seed.
        const Vector3Int o = Vector3Int::RoundToInt(positions[0]);
        auto want = [&](int dx, int dy, int dz) {
            const Vector3Int p = o + Vector3Int(dx, dy, dz);
            // Upper limits are enough, because the origin is a listed cell and offsets are never
            // negative.
            const bool listed = p.x < 6 && p.y < 6 && p.z < 6 && !(p == Vector3Int(0, 0, 5));
            return listed && dx * dx + dy * dy + dz * dz <= 5;
        };
        int layers = 0;
        for (int dz = 0; dz <= 5; ++dz) {
            // Counted before the test, as in the job, so the closing empty layer is included. An
            // origin at z = 3 fills dz = 0 to 2 and stops at dz = 3, which makes 4 layers; an
            // origin at z = 5 makes 2.
            ++layers;
            bool any = false;
            for (int dy = 0; dy < 6; ++dy)
                for (int dx = 0; dx < 6; ++dx) any |= want(dx, dy, dz);
            if (!any) break;
        }
        const VoxelData& g = *grids[0];
        ASSERT_EQ(g.length, Vector3Int(6, 6, layers)) << seed;
        for (int dz = 0; dz < layers; ++dz)
            for (int dy = 0; dy < 6; ++dy)
                for (int dx = 0; dx < 6; ++dx) {
                    const Voxel v = g.voxels[VoxelData::To1D(dx, dy, dz, g.length)];
                    EXPECT_EQ(v.IsSolid(), want(dx, dy, dz)) << seed << " " << dx << dy << dz;
                    if (v.IsSolid()) {
                        EXPECT_EQ(v.color, 2);
                    }
                }
    }
}

TEST(SphereFragments, MatchesTheLiteralListSearch) {
    std::mt19937 rng(5);
    const Vector3Int size(17, 9, 13);
    for (int round = 0; round < 40; ++round) {
        auto grid = SolidGrid(size);
        std::bernoulli_distribution hole(0.3);
        for (int i = 0; i < grid->Volume(); ++i)
            if (hole(rng)) grid->voxels[i] = emptyVoxel;
        std::vector<int> removed;
        // Alternates dense and sparse lists, so chunks sometimes compete for cells and sometimes
        // find few.
        std::bernoulli_distribution pick(round % 2 ? 0.6 : 0.15);
        for (int i = 0; i < grid->Volume(); ++i)
            if (pick(rng)) removed.push_back(i);
        // A shuffled list shows that draws follow the given order and not the cell index.
        if (round % 4 == 3) std::shuffle(removed.begin(), removed.end(), rng);
        // Repeats one entry, to check that taking a cell uses up only one of its listings.
        if (round % 5 == 4 && !removed.empty()) removed.push_back(removed[removed.size() / 2]);
        // rMax is at least rMin + 1, so the exclusive upper bound always leaves a radius to draw.
        const int rMin = 1 + round % 4, rMax = rMin + 1 + round % 5;
        const float cover = 0.3f + 0.2f * float(round % 6);
        const uint32_t seed = uint32_t(rng());

        NativeList<int> list(8);
        list.AddRange(removed);
        NativeArray<Voxel> cells = NativeArray<Voxel>::FromSpan(grid->voxels.AsSpan());
        NativeList<Voxel> out(8);
        NativeList<Vector3Int> lengths(2);
        SphereFragmenterJob job = SphereJob(rMin, rMax, cover, seed);
        job.removedVoxels = list;
        job.voxels = cells;
        job.outputFragments = out;
        job.outputLengths = lengths;
        job.indexLength = size;
        job.Execute();
        const LiteralChunks want = LiteralSphere(*grid, removed, rMin, rMax, cover, seed);
        // Corners are compared first: they fix each box, so a mismatch here explains any later
        // difference in the cells.
        ASSERT_EQ(std::vector<Vector3Int>(lengths.AsSpan().begin(), lengths.AsSpan().end()),
                  want.lengths)
            << round;
        ASSERT_EQ(out.Length(), int(want.cells.size())) << round;
        for (int i = 0; i < out.Length(); ++i)
            ASSERT_TRUE(out[i].Equals(want.cells[size_t(i)])) << round << " cell " << i;
        list.Dispose();
        cells.Dispose();
        out.Dispose();
        lengths.Dispose();
    }
}

TEST(SingleFragment, OneBoxAroundTheSolidRemovedCells) {
    auto grid = SolidGrid({6, 4, 7});
    const Vector3Int s = grid->length;
    grid->voxels[VoxelData::To1D(4, 2, 5, s)].color = 2;
    grid->voxels[VoxelData::To1D(0, 0, 0, s)] = emptyVoxel;
    // (0, 0, 0) is listed but already empty: it must not widen the box.
    const std::vector<int> removed = {VoxelData::To1D(0, 0, 0, s), VoxelData::To1D(1, 2, 3, s),
                                      VoxelData::To1D(4, 2, 5, s)};
    std::vector<Vector3> positions;
    auto grids = RunChunks(SingleFragmenterJob{}, *grid, removed, positions);
    ASSERT_EQ(grids.size(), 1u);
    // The box starts at the smallest solid coordinates and spans (4, 2, 5) - (1, 2, 3) + 1 = (4,
    // 1, 3). Of its 12 cells only the two removed ones are solid.
    ASSERT_EQ(positions, (std::vector<Vector3>{{1, 2, 3}}));
    const VoxelData& g = *grids[0];
    ASSERT_EQ(g.length, Vector3Int(4, 1, 3));
    EXPECT_EQ(g.GetActiveVoxelCount(), 2);
    EXPECT_TRUE(g.voxels[VoxelData::To1D(0, 0, 0, g.length)].IsSolid());
    EXPECT_EQ(g.voxels[VoxelData::To1D(3, 0, 2, g.length)].color, 2);
    // The whole palette is carried over, so colour indices keep their meaning without remapping.
    EXPECT_EQ(g.palette.Length(), 3);

    // Only an empty cell is listed, so there is no box, and the position left from the run above
    // is cleared.
    EXPECT_TRUE(RunChunks(SingleFragmenterJob{}, *grid, {0}, positions).empty());
    EXPECT_TRUE(positions.empty());
}

TEST(VoxelFragments, CoverRoundsHalvesToEven) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float cover;
        int solid, want;
    };
    // Halves go to the even side: 0.5 * 5 = 2.5 gives 2, 0.5 * 7 = 3.5 gives 4, and 0.3 * 5 = 1.5
    // gives 2. Results are held between 0 and the solid count, and a NaN cover yields every solid
    // cell.
    const Case cases[] = {{0.5f, 5, 2}, {0.5f, 7, 4}, {0.5f, 6, 3},  {0.3f, 5, 2},
                          {0.5f, 0, 0}, {2.0f, 5, 5}, {-1.0f, 5, 0}, {nan, 4, 4}};
    for (const Case& c : cases) {
        auto grid = SolidGrid({10, 2, 1});
        std::vector<int> removed;
        // Even indices only, so the empty cell 1 is never one of the solid ones.
        for (int i = 0; i < c.solid; ++i) removed.push_back(2 * i);
        grid->voxels[1] = emptyVoxel;  // listed but empty: not counted
        removed.push_back(1);

        NativeList<int> list(8);
        list.AddRange(removed);
        NativeArray<Voxel> cells = NativeArray<Voxel>::FromSpan(grid->voxels.AsSpan());
        NativeList<Vector3Int> out(8);
        VoxelFragmenterJob job{list, cells, out, 4242, c.cover, grid->length};
        job.Execute();
        EXPECT_EQ(out.Length(), c.want) << c.cover << " of " << c.solid;
        // The set exposes a cell drawn twice, which a check of the count alone would miss.
        std::set<int> seen;
        for (Vector3Int p : out.AsSpan()) {
            const int i = VoxelData::To1D(p.x, p.y, p.z, grid->length);
            EXPECT_TRUE(grid->voxels[i].IsSolid());
            EXPECT_TRUE(seen.insert(i).second) << "cell " << i << " twice";
        }
        list.Dispose();
        cells.Dispose();
        out.Dispose();
    }
}

TEST(Fragmenters, WrappersCopyTheirInputsAndDrawSeedsFromTheRandomSource) {
    auto grid = SolidGrid({8, 8, 8});
    std::vector<int> removed;
    for (int i = 0; i < 200; ++i) removed.push_back(i);

    // Same random state, same debris; the grid may be emptied as soon as the run starts.
    auto run = [&](uint32_t randomSeed) {
        Random random(randomSeed);
        SphereFragmenter f(test::TestJobs(), *grid, &random);
        auto copy = SolidGrid(grid->length);
        f.StartFragmenting(*copy, removed, SphereFragmenterData{1, 3, 0.5f});
        for (int i : removed) copy->voxels[i] = emptyVoxel;
        std::vector<Vector3> positions;
        auto grids = f.CreateFragments(*copy, positions);
        EXPECT_TRUE(f.IsFinished());
        EXPECT_FALSE(f.UseVoxelFragments());
        int solid = 0;
        for (auto& g : grids) solid += g->GetActiveVoxelCount();
        EXPECT_GT(solid, 0);
        return positions;
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));

    Random random(9);
    VoxelFragmenter debris(test::TestJobs(), *grid, &random);
    debris.StartFragmenting(*grid, removed, VoxelFragmenterData{0.1f});
    std::vector<Vector3> positions;
    EXPECT_TRUE(debris.CreateFragments(*grid, positions).empty());
    EXPECT_EQ(positions.size(), 20u);
    EXPECT_TRUE(debris.UseVoxelFragments());

    SingleFragmenter single(test::TestJobs(), *grid);
    single.StartFragmenting(*grid, std::vector<int>{9, 10}, {});  // settings ignored
    auto one = single.CreateFragments(*grid, positions);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->length, Vector3Int(2, 1, 1));
    // A second run starts from clear output.
    single.StartFragmenting(*grid, std::vector<int>{3}, {});
    EXPECT_EQ(single.CreateFragments(*grid, positions).size(), 1u);
    EXPECT_EQ(positions, (std::vector<Vector3>{{3, 0, 0}}));
}

TEST(Fragmenters, OutOfRangeRadiiAreClampedWithAWarning) {
    auto grid = SolidGrid({4, 4, 4});
    Random random(1);
    SphereFragmenter f(test::TestJobs(), *grid, &random);
    LogCapture cap;
    f.StartFragmenting(*grid, std::vector<int>{0, 1, 2, 3}, SphereFragmenterData{-3, 1000, 40});
    std::vector<Vector3> positions;
    auto grids = f.CreateFragments(*grid, positions);
    EXPECT_TRUE(cap.Contains("minSphereRadius -3"));
    EXPECT_TRUE(cap.Contains("maxSphereRadius 1000"));
    EXPECT_EQ(grids.size(), positions.size());
    EXPECT_FALSE(grids.empty());
}

TEST(FragmentersDeathTest, WrongSettingsKindIsMisuse) {
    auto grid = SolidGrid({2, 2, 2});
    Random random(1);
    SphereFragmenter sphere(test::TestJobs(), *grid, &random);
    VoxelFragmenter debris(test::TestJobs(), *grid, &random);
    const std::vector<int> removed = {0};
    EXPECT_DEATH(sphere.StartFragmenting(*grid, removed, VoxelFragmenterData{}),
                 "SphereFragmenterData");
    EXPECT_DEATH(debris.StartFragmenting(*grid, removed, {}), "VoxelFragmenterData");
}

}  // namespace
}  // namespace ty
