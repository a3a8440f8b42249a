#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "platform/core/Log.h"
#include "voxel/data/VoxelData.h"
#include "voxel/jobs/CCL_Isolator.h"
#include "voxel/jobs/GreedyMeshReference.h"
#include "voxel/jobs/GreedyMesher.h"
#include "voxel/jobs/MeshJob.h"
#include "voxel/jobs/TestJobs.h"
#include "voxel/jobs/TripleGreedyMesher.h"

namespace ty {
namespace {

const Color kPalette[] = {Color(0.8f, 0.2f, 0.1f, 1), Color(0.1f, 0.7f, 0.3f, 1),
                          Color(0.2f, 0.3f, 0.9f, 1), Color(0.9f, 0.9f, 0.2f, 1)};

using CellFn = std::function<Voxel(int, int, int)>;

// Calls the function once per cell with x running fastest. RandomGrid relies on this order, since
// each call draws from its generator.
VoxelData Grid(Vector3Int size, const CellFn& cell) {
    std::vector<Voxel> cells(size_t(size.x) * size.y * size.z);
    for (int z = 0; z < size.z; ++z)
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) cells[VoxelData::To1D(x, y, z, size)] = cell(x, y, z);
    return VoxelData(cells, kPalette, size);
}

// Cells not named keep the default voxel, which is not solid. A point named twice takes the later
// colour.
VoxelData Cells(Vector3Int size, std::vector<std::pair<Vector3Int, uint8_t>> solid) {
    std::vector<Voxel> cells(size_t(size.x) * size.y * size.z);
    for (auto [p, colour] : solid) cells[VoxelData::To1D(p.x, p.y, p.z, size)] = Voxel(colour, 1);
    return VoxelData(cells, kPalette, size);
}

std::shared_ptr<Mesh> MeshWith(MeshCalculationType type, const VoxelData& grid, float scale) {
    auto mesher = CreateVoxMesher(test::TestJobs(), type, scale, grid);
    mesher->Prepare(grid);
    return mesher->CreateMeshInstantly();
}

// Compares bytes, so even 0.0 and -0.0 count as different, which == would accept. Empty vectors
// skip memcmp because their data pointer may be null.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

void ExpectSameStreams(const Mesh& got, const Mesh& want, const char* what) {
    EXPECT_TRUE(SameBits(got.vertices, want.vertices)) << what << " vertices";
    EXPECT_TRUE(SameBits(got.normals, want.normals)) << what << " normals";
    EXPECT_TRUE(SameBits(got.colors, want.colors)) << what << " colors";
    EXPECT_TRUE(SameBits(got.indices, want.indices)) << what << " indices";
    EXPECT_EQ(got.indexFormat, want.indexFormat) << what;
    // Bounds are compared only when there are vertices to bound.
    if (!want.vertices.empty()) {
        EXPECT_EQ(got.bounds.center, want.bounds.center) << what;
        EXPECT_EQ(got.bounds.size, want.bounds.size) << what;
    }
}

TEST(GreedyMesher, QuadCountsOfSmallGrids) {
    struct Case {
        const char* name;
        VoxelData grid;
        int quads;
    };
    // The corner case gives 12: each of the three faces around the odd corner needs one quad for
    // it and two for the remaining L of three cells, and the other three faces need one each. Two
    // cells that touch only along an edge hide no face, so they keep 6 each.
    Case cases[] = {
        {"one cell", Cells({1, 1, 1}, {{{0, 0, 0}, 0}}), 6},
        {"2x2x2 one colour", Grid({2, 2, 2}, [](int, int, int) { return Voxel(1, 1); }), 6},
        {"2x2x2 one corner other colour",
         Grid({2, 2, 2}, [](int x, int y, int z) { return Voxel(x + y + z == 0 ? 2 : 1, 1); }), 12},
        {"edge neighbours", Cells({2, 2, 1}, {{{0, 0, 0}, 0}, {{1, 1, 0}, 0}}), 12},
        {"empty cells around", Cells({3, 3, 3}, {{{1, 1, 1}, 3}}), 6},
        {"solid with active 2", Grid({3, 1, 1}, [](int, int, int) { return Voxel(0, 2); }), 6},
    };
    for (Case& c : cases) {
        for (auto type : {MeshCalculationType::Simple, MeshCalculationType::Parallel3}) {
            auto mesh = MeshWith(type, c.grid, 1);
            EXPECT_EQ(mesh->vertexCount(), 4 * c.quads) << c.name;
            EXPECT_EQ(mesh->indices.size(), size_t(6 * c.quads)) << c.name;
            EXPECT_EQ(mesh->indexFormat, IndexFormat::UInt16) << c.name;
            ASSERT_EQ(mesh->subMeshes.size(), 1u);
            EXPECT_EQ(mesh->subMeshes[0].indexCount, 6 * c.quads);
        }
    }
}

TEST(GreedyMesher, OneCellBoundsAndStreams) {
    VoxelData grid = Cells({3, 2, 2}, {{{2, 1, 0}, 2}});
    const float s = 0.25f;
    auto mesh = MeshWith(MeshCalculationType::Simple, grid, s);
    // Cells are centred on whole coordinates and then scaled, so cell (2, 1, 0) spans x from 1.5
    // to 2.5 before scaling.
    EXPECT_EQ(mesh->bounds.center, Vector3(2 * s, 1 * s, 0));
    EXPECT_EQ(mesh->bounds.size, Vector3(s, s, s));
    for (const Color& c : mesh->colors) EXPECT_EQ(c, kPalette[2]);
    // Faces across x first: the -x face of the cell lies at x = 1.5.
    EXPECT_EQ(mesh->vertices[0], Vector3(1.5f * s, 0.5f * s, -0.5f * s));
    // Each face has four vertices. Axes follow in x, y, z order with the negative side first, so
    // +x starts at 4, -y at 8, and the last vertex, 23, belongs to +z.
    EXPECT_EQ(mesh->normals[0], Vector3(-1, 0, 0));
    EXPECT_EQ(mesh->normals[4], Vector3(1, 0, 0));
    EXPECT_EQ(mesh->normals[8], Vector3(0, -1, 0));
    EXPECT_EQ(mesh->normals[23], Vector3(0, 0, 1));
    // The two faces look in opposite directions, so their triangles run in opposite orders. Both
    // quads are split along the diagonal between their first and fourth vertex.
    const uint32_t first[12] = {0, 1, 3, 3, 2, 0, 4, 7, 5, 7, 4, 6};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(mesh->indices[i], first[i]) << i;
}

VoxelData RandomGrid(std::mt19937& rng, Vector3Int size, float fill, int colours) {
    std::uniform_real_distribution<float> u(0, 1);
    std::uniform_int_distribution<int> c(0, colours - 1);
    return Grid(size, [&](int, int, int) {
        // A colour is drawn only for solid cells. The number of colours must not exceed the four
        // palette entries.
        return u(rng) < fill ? Voxel(uint8_t(c(rng)), 1) : emptyVoxel;
    });
}

TEST(GreedyMesher, BothMeshersEqualTheOracleOnRandomGrids) {
    std::mt19937 rng(7);
    const Vector3Int sizes[] = {{1, 1, 1},  {5, 3, 7},   {16, 16, 16}, {70, 3, 5},
                                {3, 66, 2}, {2, 4, 130}, {9, 1, 9}};
    int meshed = 0;
    for (Vector3Int size : sizes) {
        // One colour and several: planes of one colour are merged on bits alone.
        for (auto [fill, colours] : {std::pair{0.1f, 4}, {0.5f, 1}, {0.9f, 2}, {0.9f, 1}}) {
            VoxelData grid = RandomGrid(rng, size, fill, colours);
            auto want = reference::BuildMesh(grid, 0.1f);
            meshed += want->vertexCount() > 0;
            ExpectSameStreams(*MeshWith(MeshCalculationType::Simple, grid, 0.1f), *want, "simple");
            ExpectSameStreams(*MeshWith(MeshCalculationType::Parallel3, grid, 0.1f), *want,
                              "parallel3");
        }
    }
    EXPECT_GE(meshed, 26);
}

TEST(GreedyMesher, WindingAgreesWithNormals) {
    std::mt19937 rng(99);
    VoxelData grid = RandomGrid(rng, {9, 7, 8}, 0.5f, 3);
    auto mesh = MeshWith(MeshCalculationType::Simple, grid, 1);
    ASSERT_FALSE(mesh->indices.empty());
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
        const uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
        const Vector3 cross = Vector3::Cross(mesh->vertices[b] - mesh->vertices[a],
                                             mesh->vertices[c] - mesh->vertices[a]);
        // The cross product must point to the normal's side at all three corners. A triangle
        // without area gives 0 and fails as well.
        for (uint32_t v : {a, b, c}) EXPECT_GT(Vector3::Dot(cross, mesh->normals[v]), 0) << t;
    }
}

TEST(GreedyMesher, FinishedMeshJoinsSetsAndSwitchesIndexFormatAt65000Vertices) {
    for (int count : {64999, 65000}) {
        MeshStreams set;
        set.vertices.assign(count, Vector3(1, 2, 3));
        set.vertices[count - 1] = Vector3(-1, 5, 0);
        set.normals.assign(count, Vector3(0, 1, 0));
        set.colors.assign(count, Color::white());
        set.triangles = {0, 1, uint32_t(count - 1)};
        set.min = Vector3(-1, 2, 0);
        set.max = Vector3(1, 5, 3);
        MeshStreams* const sets[] = {&set};
        Mesh mesh;
        Vector3 bounds[2];
        FinishMesh(sets, mesh, bounds);
        EXPECT_EQ(mesh.indexFormat, count < 65000 ? IndexFormat::UInt16 : IndexFormat::UInt32);
        EXPECT_EQ(mesh.vertexCount(), count);
        EXPECT_EQ(mesh.vertices[count - 1], Vector3(-1, 5, 0));
        EXPECT_EQ(bounds[0], Vector3(0, 3.5f, 1.5f));
        EXPECT_EQ(bounds[1], Vector3(2, 3, 3));
    }
    // Later sets' indices follow the vertices before them; the bounds span every set.
    MeshStreams a, b, c;
    a.vertices.assign(3, Vector3());
    b.vertices.assign(2, Vector3());
    c.vertices.assign(2, Vector3());
    a.triangles = {0, 1, 2};
    b.triangles = c.triangles = {1, 0, 1};
    a.min = Vector3(0, 0, 0), a.max = Vector3(1, 1, 1);
    c.min = Vector3(-3, 0, 0), c.max = Vector3(0, 0, 5);
    for (MeshStreams* s : {&a, &b, &c}) {
        s->normals.assign(s->vertices.size(), Vector3());
        s->colors.assign(s->vertices.size(), Color());
    }
    MeshStreams* const sets[] = {&a, &b, &c};
    Mesh mesh;
    Vector3 bounds[2];
    FinishMesh(sets, mesh, bounds);
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 4, 3, 4, 6, 5, 6}));
    EXPECT_EQ(mesh.vertexCount(), 7);
    EXPECT_EQ(mesh.colors.size(), 7u);
    EXPECT_EQ(bounds[0], Vector3(-1, 0.5f, 2.5f));
    EXPECT_EQ(bounds[1], Vector3(4, 1, 5));
}

// One rebuild through the worker path.
std::shared_ptr<Mesh> Rebuild(IVoxMesher& mesher, const VoxelData& grid) {
    mesher.Prepare(grid);
    while (!mesher.IsGreedyJobFinished()) {
    }
    mesher.StartBuildMesh();
    while (!mesher.IsMeshJobFinished()) {
    }
    return mesher.CompleteMeshBuilding();
}

TEST(GreedyMesher, RebuildsAfterCutsKeepBitRowsInStepAndEqualTheOracle) {
    std::mt19937 rng(11);
    // Past 64 cells along an axis the rows take two words.
    const Vector3Int sizes[] = {{7, 5, 6}, {70, 4, 3}, {3, 66, 5}, {4, 3, 130}};
    for (Vector3Int size : sizes) {
        VoxelData grid = RandomGrid(rng, size, 0.8f, 3);
        auto simple = CreateVoxMesher(test::TestJobs(), MeshCalculationType::Simple, 0.5f, grid);
        auto triple = CreateVoxMesher(test::TestJobs(), MeshCalculationType::Parallel3, 0.5f, grid);
        std::uniform_int_distribution<int> cell(0, grid.Volume() - 1);
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(testing::Message()
                         << size.x << "x" << size.y << "x" << size.z << " round " << round);
            auto want = reference::BuildMesh(grid, 0.5f);
            ExpectSameStreams(*Rebuild(*simple, grid), *want, "simple");
            ExpectSameStreams(*Rebuild(*triple, grid), *want, "parallel3");
            ExpectSameStreams(*MeshWith(MeshCalculationType::Simple, grid, 0.5f), *want, "new");

            // A destruction's list (empty cells and repeats included), then an isolation
            // override, cut the grid between rebuilds.
            std::vector<int> removed(size_t(grid.Volume() / 20 + 1));
            for (int& i : removed) i = cell(rng);
            removed.push_back(removed.front());
            grid.EmptyCells(removed);
            NativeArray<uint16_t> labels(grid.Volume());
            for (int k = 0; k < 5; ++k) labels[cell(rng)] = uint16_t(2 + k);
            VoxelOverride{&grid, labels}.Execute();
            labels.Dispose();

            SolidBitRows fresh(size);
            fresh.Build(grid.voxels.AsSpan());
            EXPECT_TRUE(grid.SolidRows().SameBits(fresh));
            fresh.Dispose();
        }
    }
}

TEST(GreedyMesher, HeldMeshesStayIntactAndFreeOnesAreRebuiltInto) {
    VoxelData grid = Grid({6, 5, 4}, [](int x, int, int) { return Voxel(uint8_t(x % 2), 1); });
    for (auto type : {MeshCalculationType::Simple, MeshCalculationType::Parallel3}) {
        auto mesher = CreateVoxMesher(test::TestJobs(), type, 1, grid);
        std::shared_ptr<Mesh> held = Rebuild(*mesher, grid);
        const std::vector<Vector3> heldVertices = held->vertices;
        const uint64_t heldVersion = held->version;
        const Mesh* freed = nullptr;
        for (int round = 0; round < 4; ++round) {
            const int cut = round * 7;
            grid.EmptyCells({&cut, 1});
            std::shared_ptr<Mesh> mesh;
            if (round % 2) {
                mesher->Prepare(grid);
                mesh = mesher->CreateMeshInstantly();
            } else {
                mesh = Rebuild(*mesher, grid);
            }
            ASSERT_TRUE(mesh);
            EXPECT_NE(mesh, held);
            EXPECT_TRUE(mesher->Recycles(mesh.get()));
            ExpectSameStreams(*mesh, *reference::BuildMesh(grid, 1), "rebuilt");
            // The mesh of the round before was let go: this round may write it again.
            if (freed) {
                EXPECT_EQ(mesh.get(), freed);
            }
            freed = mesh.get();
        }
        EXPECT_EQ(held->vertices, heldVertices);
        EXPECT_EQ(held->version, heldVersion);
        EXPECT_FALSE(mesher->Recycles(std::make_shared<Mesh>().get()));
        mesher->Dispose();
        mesher->Dispose();
    }
}

TEST(GreedyMesher, EmptyAndZeroSizeGrids) {
    VoxelData none;
    for (auto type : {MeshCalculationType::Simple, MeshCalculationType::Parallel3}) {
        auto mesher = CreateVoxMesher(test::TestJobs(), type, 1, none);
        mesher->Prepare(none);
        EXPECT_TRUE(mesher->isEmpty);
        EXPECT_EQ(mesher->CompleteMeshBuilding(), nullptr);
    }
    VoxelData hollow = Grid({3, 3, 3}, [](int, int, int) { return emptyVoxel; });
    GreedyMesher mesher(test::TestJobs(), 1, hollow);
    mesher.Prepare(hollow);
    EXPECT_FALSE(mesher.isEmpty);
    mesher.StartBuildMesh();
    auto mesh = mesher.CompleteMeshBuilding();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertexCount(), 0);

    // After Dispose nothing is scheduled any more.
    VoxelData one = Cells({1, 1, 1}, {{{0, 0, 0}, 0}});
    GreedyMesher disposed(test::TestJobs(), 1, one);
    disposed.Dispose();
    disposed.Prepare(one);
    disposed.StartBuildMesh();
    EXPECT_TRUE(disposed.IsGreedyJobFinished());
}

TEST(GreedyMesher, VertexBudgetRefusesLargerMeshesAndRecovers) {
    // Two cells apart: 16 vertices across each axis, 48 in all.
    VoxelData two = Cells({3, 1, 1}, {{{0, 0, 0}, 0}, {{2, 0, 0}, 1}});
    struct Case {
        int budget;
        bool over;
    };
    // 47: every axis alone fits, the three together do not; 15: no axis fits.
    const Case cases[] = {{48, false}, {47, true}, {15, true}};
    for (auto type : {MeshCalculationType::Simple, MeshCalculationType::Parallel3}) {
        for (const Case& c : cases) {
            VoxelData grid = Cells({3, 1, 1}, {{{0, 0, 0}, 0}, {{2, 0, 0}, 1}});
            auto mesher = CreateVoxMesher(test::TestJobs(), type, 1, grid, c.budget);
            mesher->Prepare(grid);
            EXPECT_EQ(mesher->IsOverBudget(), c.over) << c.budget;
            auto instant = mesher->CreateMeshInstantly();
            EXPECT_EQ(instant == nullptr, c.over) << c.budget;
            mesher->Prepare(grid);
            while (!mesher->IsGreedyJobFinished()) {
            }
            mesher->StartBuildMesh();
            auto built = mesher->CompleteMeshBuilding();
            EXPECT_EQ(built == nullptr, c.over) << c.budget;
            if (!c.over) ExpectSameStreams(*built, *reference::BuildMesh(two, 1), "in budget");

            // One cell left: 24 vertices fit all but the smallest budget.
            const int third = 2;
            grid.EmptyCells({&third, 1});
            mesher->Prepare(grid);
            EXPECT_EQ(mesher->IsOverBudget(), c.budget < 24) << c.budget;
            auto one = mesher->CreateMeshInstantly();
            if (c.budget >= 24) {
                ASSERT_TRUE(one);
                EXPECT_EQ(one->vertexCount(), 24);
            }
            mesher->Dispose();
        }
    }
}

TEST(GreedyMesher, ColourPastThePaletteShowsMagenta) {
    // Colour 9 points past the single palette entry; the mesher has to substitute a colour instead
    // of reading beyond the palette.
    std::vector<Voxel> cells = {Voxel(9, 1)};
    const Color only = Color::white();
    VoxelData grid(cells, std::span<const Color>(&only, 1), {1, 1, 1});
    auto mesh = MeshWith(MeshCalculationType::Simple, grid, 1);
    ASSERT_EQ(mesh->vertexCount(), 24);
    EXPECT_EQ(mesh->colors[0], Color(1, 0, 1, 1));
}

}  // namespace
}  // namespace ty
