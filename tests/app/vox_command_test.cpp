#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/VoxCommand.h"
#include "platform/io/Json.h"
#include "platform/io/TempDir.h"
#include "platform/io/VoxReader.h"
#include "voxel/data/VoxelData.h"
#include "voxel/jobs/CCLReference.h"
#include "voxel/jobs/GreedyMeshReference.h"
#include "voxel/jobs/TestJobs.h"
#include "voxel/jobs/VoxelDestructor.h"

namespace ty::app {
namespace {

const std::string kDir = std::string(TY_TEST_DATA_DIR) + "/vox/";

struct Result {
    int code;
    std::string out, err;
};

Result RunVox(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = RunVoxCommand(args, out, err);
    return {code, out.str(), err.str()};
}

// A parse error fails the test and gives a null document, so the empty optional is never
// dereferenced.
nlohmann::ordered_json Json(const std::string& text) {
    std::string error;
    auto doc = ParseJson(text, &error);
    EXPECT_TRUE(doc) << error;
    return doc ? *doc : nlohmann::ordered_json();
}

// Returns null when the file cannot be loaded, which callers have to assert on. The model index is
// not checked and must exist in the file.
std::unique_ptr<VoxelData> Grid(const std::string& name, int model) {
    auto file = LoadVoxFile(kDir + name);
    return file ? VoxelData::FromModel(file->models[model]) : nullptr;
}

// Writes a one-model .vox file of size n^2 x h (file axes) whose solid cells
// form a 3-D checkerboard: no two share a face, so every cell is its own part
// and shows all six faces.
std::string WriteCheckerboard(const std::string& path, int n, int h) {
    std::vector<uint8_t> xyzi;
    for (int z = 0; z < h; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if ((x + y + z) % 2 == 0)
                    xyzi.insert(xyzi.end(), {uint8_t(x), uint8_t(y), uint8_t(z), 1});
    auto u32 = [](std::ofstream& f, uint32_t v) {
        for (int i = 0; i < 4; ++i) f.put(char(v >> (8 * i)));
    };
    std::ofstream f(path, std::ios::binary);
    f << "VOX ";
    u32(f, 150);
    f << "MAIN";
    u32(f, 0);
    u32(f, uint32_t(24 + 16 + xyzi.size()));
    f << "SIZE";
    for (uint32_t v : {12u, 0u, uint32_t(n), uint32_t(n), uint32_t(h)}) u32(f, v);
    f << "XYZI";
    for (uint32_t v : {uint32_t(4 + xyzi.size()), 0u, uint32_t(xyzi.size() / 4)}) u32(f, v);
    f.write(reinterpret_cast<const char*>(xyzi.data()), std::streamsize(xyzi.size()));
    return path;
}

// Cells and filled voxels are separate numbers: model 0 spans 4x3x2 = 24 cells, of which 3 are
// solid.
TEST(VoxCommand, InfoListsModels) {
    Result r = RunVox({"info", kDir + "two_models.vox"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("2 models"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(default)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("model 0: size 4x3x2, 3 voxels, 3 solid cells, 3 colours"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("model 1: size 1x1x1, 1 voxels, 1 solid cells, 1 colours"),
              std::string::npos)
        << r.out;

    auto doc = Json(RunVox({"info", "--json", kDir + "cube3.vox"}).out);
    EXPECT_EQ(doc["palette"]["fromFile"], true);
    EXPECT_EQ(doc["models"][0]["solid"], 12);
    EXPECT_EQ(doc["models"][0]["colors"], 3);
}

// Floats are compared for exact equality, so the JSON text must carry enough digits to restore
// each one; a scale of 0.1, which binary floats cannot hold exactly, makes lost digits show. Both
// meshers must also give vertices and indices in the reference's order.
TEST(VoxCommand, MeshJsonReadsBackToTheMesherStreams) {
    auto grid = Grid("cube3.vox", 0);
    ASSERT_TRUE(grid);
    auto want = reference::BuildMesh(*grid, 0.1f);
    for (const char* mesher : {"simple", "parallel3"}) {
        Result r =
            RunVox({"mesh", kDir + "cube3.vox", "--json", "--scale", "0.1", "--mesher", mesher});
        ASSERT_EQ(r.code, 0) << r.err;
        auto doc = Json(r.out);
        // Has to be an ASSERT, because the loop below indexes the document by the reference's
        // vertex count.
        ASSERT_EQ(doc["vertices"].size(), want->vertices.size());
        for (size_t i = 0; i < want->vertices.size(); ++i) {
            const auto& v = doc["vertices"][i];
            EXPECT_EQ(Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>()),
                      want->vertices[i]);
            const auto& c = doc["colors"][i];
            EXPECT_EQ(
                Color(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()),
                want->colors[i]);
        }
        EXPECT_EQ(doc["normals"].size(), want->normals.size());
        EXPECT_EQ(doc["indices"].get<std::vector<uint32_t>>(), want->indices);
        EXPECT_EQ(doc["indexFormat"], 16);
        const auto& size = doc["bounds"]["size"];
        EXPECT_EQ(size[0].get<float>(), want->bounds.size.x);
        EXPECT_EQ(doc["bounds"]["center"][1].get<float>(), want->bounds.center.y);
    }
    Result text = RunVox({"mesh", kDir + "two_models.vox", "--model", "1"});
    ASSERT_EQ(text.code, 0) << text.err;
    // A single voxel has 6 faces with 4 vertices and 2 triangles each, hence 24 and 12.
    EXPECT_NE(text.out.find("24 vertices, 12 triangles, 16-bit indices"), std::string::npos)
        << text.out;
}

TEST(VoxCommand, CarveListsTheSearchResult) {
    auto grid = Grid("cube3.vox", 0);
    ASSERT_TRUE(grid);
    struct Case {
        std::string flag, value;
        DestructionData shape;
    };
    using Type = DestructionData::DestructionType;
    const Case cases[] = {
        {"--sphere", "0,0,0,1.5", {Type::Sphere, {0, 0, 0}, {}, 1.5f}},
        {"--cube", "2,2,2,1", {Type::Cube, {2, 2, 2}, {}, 1}},
        {"--line", "0,0,0,2,2,2,0.5", {Type::Line, {0, 0, 0}, {2, 2, 2}, 0.5f}},
        {"--sphere", "-9,0,0,2", {Type::Sphere, {-9, 0, 0}, {}, 2}},
    };
    for (const Case& c : cases) {
        VoxelDestructor destructor(test::TestJobs(), grid->length);
        destructor.Prepare(c.shape);
        const auto span = destructor.GetData().AsSpan();
        const std::vector<int> want(span.begin(), span.end());
        Result r = RunVox({"carve", kDir + "cube3.vox", c.flag, c.value, "--json"});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(Json(r.out)["indices"].get<std::vector<int>>(), want) << c.flag << c.value;
    }
    Result text = RunVox({"carve", kDir + "cube3.vox", "--cube", "0.5,0,0.5,0.5"});
    ASSERT_EQ(text.code, 0) << text.err;
    // The four cells around (0.5, 0, 0.5) on the bottom layer, all solid.
    EXPECT_EQ(text.out, "model 0: 4 cells listed, 4 solid\n0 1 9 10\n");
}

TEST(VoxCommand, LabelsPrintTheIsolationOfEveryCell) {
    auto grid = Grid("cube3.vox", 0);
    ASSERT_TRUE(grid);
    // The position of a name must equal its IsolationOrigin value, since the loop casts the index
    // to the enum: 3 is YNeg.
    const char* names[] = {"XPos", "XNeg", "YPos", "YNeg", "ZPos", "ZNeg", "None"};
    for (int o = 0; o < 7; ++o) {
        NativeArray<uint16_t> want(grid->Volume());
        reference::LabelComponents(
            {grid->length, grid->voxels, want, IsoSettings::IsolationOrigin(o)});
        Result r = RunVox({"labels", kDir + "cube3.vox", "--origin", names[o], "--json"});
        ASSERT_EQ(r.code, 0) << r.err;
        auto doc = Json(r.out);
        EXPECT_EQ(doc["size"].get<std::vector<int>>(), (std::vector<int>{3, 3, 3}));
        const auto span = want.AsSpan();
        EXPECT_EQ(doc["labels"].get<std::vector<int>>(), std::vector<int>(span.begin(), span.end()))
            << names[o];
        want.Dispose();
    }
    // The corner cell on top touches the rest only along an edge.
    Result text = RunVox({"labels", kDir + "cube3.vox", "--origin", "YNeg"});
    ASSERT_EQ(text.code, 0) << text.err;
    // Contact along an edge does not connect cells, so 12 solid cells split into 11 and 1. The
    // lone part is label 3, which shows that labels of cut-away parts need not start at 2 or be
    // consecutive.
    EXPECT_EQ(text.out,
              "model 0 (origin YNeg, size 3x3x3): 12 solid cells, 11 kept, 1 cut away in 1 part\n"
              "label 3: 1 cells\n");
    // Without an anchor face a lone voxel still counts as kept, not as a cut-away part.
    Result second = RunVox({"labels", kDir + "two_models.vox", "--model", "1", "--origin", "None"});
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_NE(second.out.find("1 solid cells, 1 kept, 0 cut away in 0 parts"), std::string::npos)
        << second.out;
}

TEST(VoxCommand, BadInputGetsOneMessage) {
    const std::string cube = kDir + "cube3.vox";
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {{}, 2, "usage"},
        {{"melt", cube}, 2, "unknown subcommand"},
        {{"info"}, 2, "FILE missing"},
        {{"info", cube, cube}, 2, "one FILE"},
        {{"mesh", cube, "--scale", "0"}, 2, "--scale"},
        {{"mesh", cube, "--scale"}, 2, "--scale"},
        {{"mesh", cube, "--mesher", "fast"}, 2, "simple or parallel3"},
        {{"mesh", cube, "--model", "-1"}, 2, "--model"},
        {{"mesh", cube, "--colour"}, 2, "unknown option"},
        {{"mesh", cube, "--\x1b[2J\a"}, 2, "unknown option '--\\e[2J\\a'"},
        {{"carve", cube}, 2, "--sphere, --cube or --line"},
        {{"carve", cube, "--sphere", "1,2,3"}, 2, "X,Y,Z,R"},
        {{"carve", cube, "--line", "1,2,3,4"}, 2, "X,Y,Z,X2,Y2,Z2,R"},
        {{"carve", cube, "--sphere", "1,1,1,1", "--cube", "1,1,1,1"}, 2, "one shape"},
        {{"labels", cube}, 2, "--origin missing"},
        {{"labels", cube, "--origin", "up"}, 2, "XPos, XNeg, YPos, YNeg, ZPos, ZNeg or None"},
        {{"labels", cube, "--origin"}, 2, "--origin needs"},
        {{"mesh", cube, "--origin", "YNeg"}, 2, "unknown option"},
        {{"labels", kDir + "two_models.vox", "--origin", "YNeg", "--model", "5"}, 1, "no model 5"},
        {{"mesh", kDir + "missing.vox"}, 1, "cannot open"},
        {{"info", kDir + "truncated.vox"}, 1, "truncated.vox"},
        {{"carve", kDir + "outside.vox", "--sphere", "0,0,0,1"}, 1, "outside"},
        {{"mesh", kDir + "two_models.vox", "--model", "2"}, 1, "no model 2"},
    };
    for (const Case& c : cases) {
        Result r = RunVox(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(VoxCommand, NumbersFollowOneRule) {
    const std::string cube = kDir + "cube3.vox";
    // Finite numbers inside the flag's range only; nan and inf are no exception.
    for (const char* value : {"nan,0,0,1", "0,inf,0,1", "0,0,1e39,1", "0,0,0,-inf"}) {
        Result r = RunVox({"carve", cube, "--sphere", value});
        EXPECT_EQ(r.code, 2) << value;
        EXPECT_NE(r.err.find("needs a number from -1000000 to 1000000"), std::string::npos)
            << r.err;
    }
    const std::vector<std::string> cases[] = {
        {"mesh", cube, "--scale", "inf"},
        {"mesh", cube, "--scale", "nan"},
        {"mesh", cube, "--model", "1e3"},
        {"mesh", cube, "--model", "99999999999"},
        {"carve", cube, "--line", "0,0,0,1,1,1,nan"},
    };
    for (const auto& args : cases) {
        Result r = RunVox(args);
        EXPECT_EQ(r.code, 2) << args[3];
        EXPECT_NE(r.err.find("needs a"), std::string::npos) << r.err;
    }
}

TEST(VoxCommand, OnlyRegularFilesAreOpened) {
    testing::TempDir dir;
    const std::string fifo = dir / "pipe.vox";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto reading = std::async(std::launch::async, [&] { return RunVox({"info", fifo}); });
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ::close(::open(fifo.c_str(), O_WRONLY));  // releases the stuck reader
        reading.wait();
        FAIL() << "vox info waited on a FIFO";
    }
    for (const Result& r :
         {reading.get(), RunVox({"mesh", dir.Path()}), RunVox({"info", "/dev/zero"})}) {
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.err.find("not a regular file") != std::string::npos ||
                    r.err.find("is a directory") != std::string::npos)
            << r.err;
    }
}

TEST(VoxCommand, MeshOverTheVertexBudgetIsRefused) {
    testing::TempDir dir;
    // 90112 separate cells would need 24 vertices each, over 2.1 million in all.
    const std::string file = WriteCheckerboard(dir / "checker.vox", 64, 44);
    for (const char* mesher : {"simple", "parallel3"}) {
        Result r = RunVox({"mesh", file, "--mesher", mesher, "--json"});
        EXPECT_EQ(r.code, 1) << mesher;
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find("more than " + std::to_string(kMaxMeshVertices) + " vertices"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(VoxCommand, LabelsCountWrappedZeroCellsAsKept) {
    testing::TempDir dir;
    // 69632 separate parts: the 16-bit label counter wraps past 65535 to 0 and 1.
    const std::string file = WriteCheckerboard(dir / "parts.vox", 64, 34);
    auto loaded = LoadVoxFile(file);
    ASSERT_TRUE(loaded);
    auto grid = VoxelData::FromModel(loaded->models[0]);
    NativeArray<uint16_t> labels(grid->Volume());
    reference::LabelComponents(
        {grid->length, grid->voxels, labels, IsoSettings::IsolationOrigin::YNeg});
    int solid = 0, kept = 0, zero = 0;
    for (int i = 0; i < grid->Volume(); ++i) {
        if (!grid->voxels[i].IsSolid()) continue;
        ++solid;
        kept += labels[i] <= 1;
        zero += labels[i] == 0;
    }
    labels.Dispose();
    ASSERT_GT(zero, 0) << "the counter did not wrap";

    Result r = RunVox({"labels", file, "--origin", "YNeg"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string want = std::to_string(solid) + " solid cells, " + std::to_string(kept) +
                             " kept (" + std::to_string(zero) +
                             " of them labelled 0 after the label counter wrapped), " +
                             std::to_string(solid - kept) + " cut away";
    EXPECT_NE(r.out.find(want), std::string::npos) << r.out.substr(0, 300);
}

TEST(VoxCommand, HelpPrintsTheUsageAndSucceeds) {
    const std::vector<std::string> cases[] = {
        {"--help"}, {"help"}, {"mesh", "--help"}, {"labels", kDir + "cube3.vox", "-h"}};
    for (const auto& args : cases) {
        Result r = RunVox(args);
        EXPECT_EQ(r.code, 0) << args.back();
        EXPECT_TRUE(r.err.empty()) << r.err;
        EXPECT_NE(r.out.find("tumbleyard vox labels FILE --origin"), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace ty::app
