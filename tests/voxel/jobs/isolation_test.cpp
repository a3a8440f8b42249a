#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "voxel/jobs/CCLReference.h"
#include "voxel/jobs/CCL_Isolator.h"
#include "voxel/jobs/IsolationProcessor.h"
#include "voxel/jobs/TestJobs.h"

namespace ty {
namespace {

using Origin = IsoSettings::IsolationOrigin;

struct Grid {
    Vector3Int size;
    std::vector<Voxel> cells;

    explicit Grid(Vector3Int s) : size(s), cells(size_t(s.x) * s.y * s.z) {}
    int Index(int x, int y, int z) const { return VoxelData::To1D(x, y, z, size); }
    void Set(int x, int y, int z, uint8_t color = 1) { cells[size_t(Index(x, y, z))] = {color, 1}; }
    void Fill(Vector3Int lo, Vector3Int hi, uint8_t color = 1) {  // inclusive
        for (int z = lo.z; z <= hi.z; ++z)
            for (int y = lo.y; y <= hi.y; ++y)
                for (int x = lo.x; x <= hi.x; ++x) Set(x, y, z, color);
    }
    VoxelData Data() const {
        const Color palette[3] = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
        return VoxelData(cells, palette, size);
    }
};

// Labels from the linear job (fast) or the literal scan; the label array starts out
// filled with junk, as a reused isolator's would be.
std::vector<uint16_t> Label(const Grid& g, Origin origin, bool literal) {
    const int n = int(g.cells.size());
    NativeArray<Voxel> voxels = NativeArray<Voxel>::FromSpan(g.cells);
    NativeArray<uint16_t> labels(n);
    for (int i = 0; i < n; ++i) labels[i] = uint16_t(7919 * i + 13);
    CCL_Job job{g.size, voxels, labels, origin};
    if (literal)
        reference::LabelComponents(job);
    else
        job.Execute();
    std::vector<uint16_t> out(labels.AsSpan().begin(), labels.AsSpan().end());
    voxels.Dispose();
    labels.Dispose();
    return out;
}

// Both ways, checked equal.
std::vector<uint16_t> Labels(const Grid& g, Origin origin) {
    std::vector<uint16_t> fast = Label(g, origin, false);
    EXPECT_EQ(fast, Label(g, origin, true));
    return fast;
}

TEST(Isolation, TowersStayAndTheFloatingBlockIsCut) {
    Grid g({7, 5, 2});
    g.Fill({0, 0, 0}, {1, 4, 1});  // two towers on y = 0
    g.Fill({5, 0, 0}, {6, 4, 1});
    g.Fill({3, 2, 0}, {3, 3, 1});  // floats between them
    const auto l = Labels(g, Origin::YNeg);
    for (int i = 0; i < int(l.size()); ++i) {
        const Vector3Int p = VoxelData::To3D(i, g.size);
        // The towers were numbered 2 and 3 and the block 4 before the face pass.
        const uint16_t want = !g.cells[size_t(i)].IsSolid() ? 0 : (p.x == 3 ? 4 : 1);
        EXPECT_EQ(l[size_t(i)], want) << p.x << "," << p.y << "," << p.z;
    }
    // Anchored on the left, the right tower goes too.
    const auto left = Labels(g, Origin::XNeg);
    EXPECT_EQ(left[size_t(g.Index(1, 4, 1))], 1);
    EXPECT_EQ(left[size_t(g.Index(5, 0, 0))], 3);
    EXPECT_EQ(left[size_t(g.Index(3, 2, 0))], 4);
}

TEST(Isolation, WithoutOriginTheFirstBlockMetStays) {
    Grid g({6, 4, 3});
    g.Fill({3, 2, 0}, {5, 3, 0});  // holds the lowest solid index
    g.Fill({0, 0, 2}, {1, 1, 2});
    const auto l = Labels(g, Origin::None);
    EXPECT_EQ(l[size_t(g.Index(3, 2, 0))], 1);
    EXPECT_EQ(l[size_t(g.Index(5, 3, 0))], 1);
    EXPECT_EQ(l[size_t(g.Index(0, 0, 2))], 2);
    EXPECT_EQ(l[size_t(g.Index(1, 1, 2))], 2);
    EXPECT_EQ(l[size_t(g.Index(0, 0, 0))], 0);
}

TEST(Isolation, OnlyFacesConnect) {
    struct Case {
        const char* name;
        Vector3Int a, b;
        bool joined;
    };
    const Case cases[] = {
        {"face x", {0, 0, 0}, {1, 0, 0}, true},   {"face y", {1, 0, 1}, {1, 1, 1}, true},
        {"face z", {2, 2, 0}, {2, 2, 1}, true},   {"edge xy", {0, 0, 0}, {1, 1, 0}, false},
        {"edge yz", {1, 0, 0}, {1, 1, 1}, false}, {"edge xz", {2, 0, 0}, {1, 0, 1}, false},
        {"corner", {0, 0, 0}, {1, 1, 1}, false},  {"corner down", {2, 0, 1}, {1, 1, 0}, false},
    };
    for (const Case& c : cases) {
        Grid g({3, 3, 2});
        g.Set(c.a.x, c.a.y, c.a.z);
        g.Set(c.b.x, c.b.y, c.b.z);
        const auto l = Labels(g, Origin::None);
        const uint16_t la = l[size_t(g.Index(c.a.x, c.a.y, c.a.z))];
        const uint16_t lb = l[size_t(g.Index(c.b.x, c.b.y, c.b.z))];
        EXPECT_EQ(la == lb, c.joined) << c.name;
        EXPECT_EQ(std::min(la, lb), 1) << c.name;
    }
}

TEST(Isolation, EachOriginAnchorsItsOwnFace) {
    // One solid cell in the middle of each face of a 3x3x3 grid, plus one in the centre.
    const Vector3Int faces[6] = {{2, 1, 1}, {0, 1, 1}, {1, 2, 1}, {1, 0, 1}, {1, 1, 2}, {1, 1, 0}};
    Grid g({3, 3, 3});
    for (Vector3Int f : faces) g.Set(f.x, f.y, f.z);
    g.Set(1, 1, 1);
    // The centre joins all six into one part, so every origin keeps everything...
    for (int o = 0; o < 6; ++o) {
        const auto l = Labels(g, Origin(o));
        for (Vector3Int f : faces) EXPECT_EQ(l[size_t(g.Index(f.x, f.y, f.z))], 1) << o;
    }
    // ...and without it only the cell on the origin's face stays.
    g.cells[size_t(g.Index(1, 1, 1))] = emptyVoxel;
    for (int o = 0; o < 6; ++o) {
        const auto l = Labels(g, Origin(o));
        for (int k = 0; k < 6; ++k) {
            const uint16_t v = l[size_t(g.Index(faces[k].x, faces[k].y, faces[k].z))];
            if (k == o)
                EXPECT_EQ(v, 1) << o;
            else
                EXPECT_GE(v, 2) << o << " face " << k;
        }
    }
}

TEST(Isolation, LinearLabellingMatchesTheLiteralScanOnRandomGrids) {
    std::mt19937 rng(20261223);
    const Vector3Int sizes[] = {{1, 1, 1},    {1, 40, 1},  {40, 1, 1}, {1, 1, 40}, {7, 5, 6},
                                {16, 16, 16}, {23, 3, 17}, {5, 31, 9}, {30, 30, 1}};
    for (Vector3Int size : sizes) {
        for (float density : {0.2f, 0.45f, 0.6f, 0.85f}) {
            Grid g(size);
            std::bernoulli_distribution solid(density);
            for (Voxel& v : g.cells)
                if (solid(rng)) v = {1, 1};
            for (int o = 0; o <= 6; ++o) {
                SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + "x" +
                             std::to_string(size.z) + " density " + std::to_string(density) +
                             " origin " + std::to_string(o));
                Labels(g, Origin(o));
            }
        }
    }
}

// 65536 lone cells use up the 16-bit counter on the bottom layer; the random cells
// above then get numbers still held below and merge parts numbered twice.
TEST(Isolation, LinearLabellingMatchesAcrossTheCounterWrap) {
    Grid g({512, 256, 2});
    for (int y = 0; y < 256; ++y)
        for (int x = (y & 1); x < 512; x += 2) g.Set(x, y, 0);
    std::mt19937 rng(7);
    std::bernoulli_distribution solid(0.5);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 512; ++x)
            if (solid(rng)) g.Set(x, y, 1);

    // Without origin the counter starts at 1, so the last lone cell is numbered 0.
    const auto none = Labels(g, Origin::None);
    EXPECT_EQ(none[size_t(g.Index(511, 255, 0))], 0);
    // From 2, number 0 falls one lone cell earlier, on the anchor face: every cell
    // numbered 0, empty ones included, is then counted as anchored.
    const auto top = Labels(g, Origin::YPos);
    EXPECT_EQ(top[size_t(g.Index(509, 255, 0))], 1);
    EXPECT_EQ(top[size_t(g.Index(1, 0, 0))], 1);
    EXPECT_GE(top[size_t(g.Index(0, 0, 0))], 2);
    Labels(g, Origin::XNeg);

    // Merged parts before the wrap, merged again after it.
    Grid mixed({512, 264, 2});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 512; ++x)
            if (solid(rng)) mixed.Set(x, y, 0);
    for (int y = 8; y < 264; ++y)
        for (int x = (y & 1); x < 512; x += 2) mixed.Set(x, y, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 512; ++x)
            if (solid(rng)) mixed.Set(x, y, 1);
    const auto m = Labels(mixed, Origin::None);
    int zeroSolid = 0;
    for (size_t i = 0; i < m.size(); ++i) zeroSolid += m[i] == 0 && mixed.cells[i].IsSolid();
    EXPECT_GT(zeroSolid, 0);

    // Right at the edge: 65534 lone cells take numbers 2..65535 and nothing wraps.
    Grid edge({512, 256, 1});
    for (int i = 0; i < 65534; ++i) edge.Set((2 * i) % 512 + (2 * i / 512) % 2, 2 * i / 512, 0);
    const auto l = Labels(edge, Origin::YNeg);
    EXPECT_EQ(l[size_t(edge.Index(507, 255, 0))], 65535);
    EXPECT_EQ(l[size_t(edge.Index(2, 0, 0))], 1);
}

TEST(Isolation, IsolatorLabelsAPrivateCopy) {
    Grid g({4, 4, 1});
    g.Fill({0, 0, 0}, {3, 0, 0});
    g.Fill({0, 2, 0}, {3, 3, 0});
    VoxelData data = g.Data();
    CCL_Isolator isolator(test::TestJobs(), Origin::YNeg, data);
    isolator.Begin(data);
    for (int i = 0; i < data.Volume(); ++i) data.voxels[i] = emptyVoxel;
    const NativeArray<uint16_t>& labels = isolator.GetResults();
    ASSERT_EQ(labels.Length(), 16);
    EXPECT_EQ(labels[g.Index(2, 0, 0)], 1);
    EXPECT_EQ(labels[g.Index(2, 1, 0)], 0);
    EXPECT_EQ(labels[g.Index(2, 3, 0)], 3);
    EXPECT_TRUE(isolator.IsFinished());

    // Run again on the emptied grid: every label goes back to 0.
    isolator.Begin(data);
    EXPECT_EQ(isolator.GetResults()[g.Index(2, 3, 0)], 0);

    isolator.Dispose();
    isolator.Begin(data);  // ignored once disposed
    EXPECT_FALSE(isolator.labelingNative.IsCreated());
}

TEST(Isolation, OverrideEmptiesCellsLabelledAboveOne) {
    Grid g({5, 1, 1});
    g.Fill({0, 0, 0}, {4, 0, 0}, 2);
    VoxelData data = g.Data();
    const uint16_t l[5] = {0, 1, 2, 3, 65535};
    NativeArray<uint16_t> labels = NativeArray<uint16_t>::FromSpan(l);
    VoxelOverride{&data, labels}.Execute();
    EXPECT_TRUE(data.voxels[0].IsSolid());
    EXPECT_TRUE(data.voxels[1].IsSolid());
    EXPECT_EQ(data.voxels[1].color, 2);
    for (int i = 2; i < 5; ++i) EXPECT_FALSE(data.voxels[i].IsSolid()) << i;
    labels.Dispose();
}

TEST(Isolation, ProcessorCutsOneBoxPerLabelInFirstMetOrder) {
    Grid g({4, 3, 2});
    g.Fill({0, 0, 0}, {3, 2, 1});
    g.Set(2, 1, 0, 2);  // colour to follow into the fragment
    VoxelData data = g.Data();
    IsolationProcessor processor(test::TestJobs(), data);
    // The processor reads its own copy: cells emptied later keep their colour there.
    data.voxels[g.Index(2, 1, 0)] = emptyVoxel;

    std::vector<uint16_t> l(24, 1);
    l[size_t(g.Index(3, 0, 0))] = 5;  // met first: a lone cell
    l[size_t(g.Index(1, 1, 0))] = 2;  // an L shape spanning both layers
    l[size_t(g.Index(2, 1, 0))] = 2;
    l[size_t(g.Index(2, 2, 1))] = 2;
    l[size_t(g.Index(2, 2, 0))] = 5;  // far from the first 5: one box holds both
    NativeArray<uint16_t> labels = NativeArray<uint16_t>::FromSpan(l);
    processor.ProcessIsolationData(labels);
    std::vector<Vector3> positions;
    auto grids = processor.CreateFragments(data, positions);
    ASSERT_EQ(grids.size(), 2u);
    ASSERT_EQ(positions, (std::vector<Vector3>{{2, 0, 0}, {1, 1, 0}}));
    EXPECT_EQ(processor.checkedLabels.Length(), 2);
    EXPECT_EQ(processor.checkedLabels[0], 5);

    EXPECT_EQ(grids[0]->length, Vector3Int(2, 3, 1));
    EXPECT_EQ(grids[0]->GetActiveVoxelCount(), 2);
    EXPECT_TRUE(grids[0]->voxels[VoxelData::To1D(1, 0, 0, {2, 3, 1})].IsSolid());
    EXPECT_TRUE(grids[0]->voxels[VoxelData::To1D(0, 2, 0, {2, 3, 1})].IsSolid());

    const Vector3Int s1(2, 2, 2);
    ASSERT_EQ(grids[1]->length, s1);
    EXPECT_EQ(grids[1]->GetActiveVoxelCount(), 3);
    EXPECT_TRUE(grids[1]->voxels[VoxelData::To1D(0, 0, 0, s1)].IsSolid());
    EXPECT_EQ(grids[1]->voxels[VoxelData::To1D(1, 0, 0, s1)].color, 2);
    EXPECT_TRUE(grids[1]->voxels[VoxelData::To1D(1, 1, 1, s1)].IsSolid());
    EXPECT_FALSE(grids[1]->voxels[VoxelData::To1D(1, 1, 0, s1)].IsSolid());  // label 5
    EXPECT_EQ(grids[1]->palette.Length(), 3);

    // Nothing to cut: no grids.
    std::fill(l.begin(), l.end(), uint16_t(1));
    labels.CopyFrom(l);
    processor.ProcessIsolationData(labels);
    EXPECT_TRUE(processor.CreateFragments(data, positions).empty());
    EXPECT_TRUE(positions.empty());
    processor.Dispose();
    labels.Dispose();
}

}  // namespace
}  // namespace ty
