/*
 * Runs the vox command in-process and checks its exit code, output and error text. RunVox captures
 * both streams, Json parses the machine-readable answers, and Grid loads the same model
 * separately. For meshes, carving and labels, the expected values are computed by calling the
 * voxel library directly on that grid, so a mismatch points at the command or at the job it runs.
 * The last test is a table of failing calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/VoxCommand.h"
#include "platform/io/Json.h"
#include "platform/io/VoxReader.h"
#include "voxel/data/VoxelData.h"
#include "voxel/jobs/CCLReference.h"
#include "voxel/jobs/GreedyMeshReference.h"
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

// The lists are compared as vectors, so the order of the indices counts as well as their content.
// The last sphere reaches only from x = -11 to -7, outside the grid, and the command must still
// succeed and print a valid document.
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
        VoxelDestructor destructor(grid->length);
        destructor.Prepare(c.shape);
        const auto span = destructor.GetData().AsSpan();
        // Copies the list, since the span only points into storage it does not own.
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

// Exit code 2 stands for a command line that is wrong in itself, 1 for a well-formed one whose
// file or model cannot be used. Failures must leave standard output empty, so that a script
// reading it never gets half a result.
TEST(VoxCommand, BadInputGetsOneMessage) {
    const std::string cube = kDir + "cube3.vox";
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    // The model index shows the split: -1 is refused as an argument with code 2, while 2 on a file
    // with models 0 and 1 is only known to be too high after loading and gives code 1.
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
        // File and model errors must be exactly one line; for usage errors the number of lines is
        // left open.
        if (c.code == 1) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
}

}  // namespace
}  // namespace ty::app
