/*
 * Parses the words after `vox`, loads the .vox file and prints one of four reports on it, as text
 * or as JSON. RunVoxCommand drives the work: Parse fills an Options, LoadVoxFile reads the file,
 * BuildGrid turns the chosen model into a VoxelData, and the subcommand's handler writes to `out`.
 * Usage errors are settled before the file is opened. The handlers rely on what Parse has checked,
 * so a rule for a new option belongs there. The info report skips the single-model step and builds
 * a grid for every model itself.
 */
#include "app/VoxCommand.h"

#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/io/Json.h"
#include "platform/io/VoxReader.h"
#include "voxel/data/VoxelData.h"
#include "voxel/jobs/CCL_Isolator.h"
#include "voxel/jobs/MesherBase.h"
#include "voxel/jobs/VoxelDestructor.h"

namespace ty::app {
namespace {

using nlohmann::ordered_json;

// Kept in step with Parse by hand: an option added there does not show up here by itself.
constexpr const char* kUsage =
    "usage: tumbleyard vox info FILE [--json]\n"
    "       tumbleyard vox mesh FILE [--model N] [--scale S] [--mesher simple|parallel3] "
    "[--json]\n"
    "       tumbleyard vox carve FILE (--sphere X,Y,Z,R | --cube X,Y,Z,H | "
    "--line X,Y,Z,X2,Y2,Z2,R) [--model N] [--json]\n"
    "       tumbleyard vox labels FILE --origin XPos|XNeg|YPos|YNeg|ZPos|ZNeg|None [--model N] "
    "[--json]\n";

// Left unscoped so that the values convert to int in Failure::code and in the handlers' return
// statements.
enum Exit { kOk = 0, kBadData = 1, kBadUsage = 2 };

// What Parse hands back when the words make no sense. The message carries no line break, because
// RunVoxCommand adds one when it prints.
struct Failure {
    int code;
    std::string message;
};

struct Options {
    std::string command;
    std::string file;
    // Counts from zero. Parse can only rule out negatives; the upper bound is checked in
    // RunVoxCommand once the file is loaded.
    int model = 0;
    float scale = 1;
    MeshCalculationType mesher = MeshCalculationType::Simple;
    bool json = false;
    // Always set once Parse succeeds for carve, which is why CarveCommand dereferences it without
    // a check.
    std::optional<DestructionData> shape;
    // Always set once Parse succeeds for labels, and unset for the other subcommands.
    std::optional<IsoSettings::IsolationOrigin> origin;
};

// The position of each name is the IsolationOrigin value it stands for. Parse casts an index to
// the enum and LabelsCommand casts the enum back to an index, so the order must follow the enum.
constexpr const char* kOriginNames[] = {"XPos", "XNeg", "YPos", "YNeg", "ZPos", "ZNeg", "None"};

// Succeeds only when the whole text is one number: "1.5x" stops at the x and fails, and so does an
// empty text. The parse ignores the locale, so the decimal mark is always a point.
bool ParseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

// Reads exactly `count` comma-separated numbers. An empty piece in the middle, as in "1,,3,4",
// fails in ParseFloat.
bool ParseFloats(const std::string& text, size_t count, std::vector<float>& out) {
    out.clear();
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        float v;
        if (!ParseFloat(part, v)) return false;
        out.push_back(v);
    }
    // getline yields no last piece after a closing comma, so "1,2,3,4," would pass as four numbers
    // without the second test. The empty() check keeps back() from being called on an empty text.
    return out.size() == count && (text.empty() || text.back() != ',');
}

// Returns nothing on success. `args` must hold at least the subcommand, which RunVoxCommand
// ensures. An option is matched only for the subcommands that take it, so `--scale` after `carve`
// falls through to the unknown-option branch.
std::optional<Failure> Parse(const std::vector<std::string>& args, Options& o) {
    o.command = args[0];
    const bool carve = o.command == "carve", mesh = o.command == "mesh";
    const bool labels = o.command == "labels";
    if (!carve && !mesh && !labels && o.command != "info")
        return Failure{kBadUsage, "vox: unknown subcommand '" + o.command + "'"};
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word and moves `i` past it, so the loop does not read it again as FILE.
        // The word may start with a minus, which lets "--sphere -1,0,0,2" through.
        auto value = [&](std::string& v) -> bool {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--json") {
            o.json = true;
        } else if (a == "--model" && (mesh || carve || labels)) {
            int n = 0;
            if (!value(v)) return Failure{kBadUsage, "vox: --model needs a number"};
            // Three ways to fail: no digits or too large a number sets ec, "2x" leaves ptr short
            // of the end, and "-1" parses well but is caught by n < 0.
            auto r = std::from_chars(v.data(), v.data() + v.size(), n);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || n < 0)
                return Failure{kBadUsage,
                               "vox: --model needs a whole number >= 0, not '" + v + "'"};
            o.model = n;
        } else if (a == "--scale" && mesh) {
            // from_chars accepts "inf" and "nan", so the finite test is needed besides the sign
            // test.
            if (!value(v) || !ParseFloat(v, o.scale) || !std::isfinite(o.scale) || o.scale <= 0)
                return Failure{kBadUsage, "vox: --scale needs a positive number"};
        } else if (a == "--mesher" && mesh) {
            if (!value(v)) return Failure{kBadUsage, "vox: --mesher needs simple or parallel3"};
            if (v == "simple")
                o.mesher = MeshCalculationType::Simple;
            else if (v == "parallel3")
                o.mesher = MeshCalculationType::Parallel3;
            else
                return Failure{kBadUsage, "vox: --mesher is simple or parallel3, not '" + v + "'"};
        } else if (a == "--origin" && labels) {
            const std::string names = "XPos, XNeg, YPos, YNeg, ZPos, ZNeg or None";
            if (!value(v)) return Failure{kBadUsage, "vox labels: --origin needs " + names};
            // Clears an earlier --origin, so that a valid first name cannot hide a bad second one.
            o.origin.reset();
            for (int k = 0; k < 7; ++k)
                if (v == kOriginNames[k]) o.origin = IsoSettings::IsolationOrigin(k);
            if (!o.origin)
                return Failure{kBadUsage, "vox labels: --origin is " + names + ", not '" + v + "'"};
        } else if (carve && (a == "--sphere" || a == "--cube" || a == "--line")) {
            // A second shape is refused, whereas a repeated --model or --scale simply replaces the
            // first value.
            if (o.shape) return Failure{kBadUsage, "vox carve: give one shape"};
            const bool line = a == "--line";
            std::vector<float> f;
            if (!value(v) || !ParseFloats(v, line ? 7 : 4, f))
                return Failure{kBadUsage, "vox carve: " + a + " needs " +
                                              (line ? "X,Y,Z,X2,Y2,Z2,R" : "X,Y,Z,R")};
            using Type = DestructionData::DestructionType;
            // For "0,0,0,4,0,0,1.5" the points are (0, 0, 0) and (4, 0, 0) and the last number,
            // 1.5, is the radius. The other two shapes have one point, so their size sits at index
            // 3.
            if (line)
                o.shape = DestructionData(Type::Line, {f[0], f[1], f[2]}, {f[3], f[4], f[5]}, f[6]);
            else
                o.shape = DestructionData(a == "--cube" ? Type::Cube : Type::Sphere,
                                          {f[0], f[1], f[2]}, {}, f[3]);
        } else if (!a.empty() && a[0] == '-') {
            return Failure{kBadUsage, "vox " + o.command + ": unknown option '" + a + "'"};
        } else if (o.file.empty()) {
            o.file = a;
        } else {
            return Failure{kBadUsage, "vox " + o.command + ": one FILE only"};
        }
    }
    // The required parts are checked after the loop because FILE and the options may come in any
    // order.
    if (o.file.empty()) return Failure{kBadUsage, "vox " + o.command + ": FILE missing"};
    if (carve && !o.shape)
        return Failure{kBadUsage, "vox carve: --sphere, --cube or --line missing"};
    if (labels && !o.origin) return Failure{kBadUsage, "vox labels: --origin missing"};
    return std::nullopt;
}

// The grid the game would build from the model; warnings become the failure text.
std::unique_ptr<VoxelData> BuildGrid(const VoxModel& model, std::string& why) {
    // Printing is silenced while the grid is built, so a warning is not printed on its own besides
    // being returned in `why`. The old level is put back afterwards.
    const LogLevel level = Log::PrintLevel();
    Log::SetPrintLevel(LogLevel::Off);
    std::unique_ptr<VoxelData> grid;
    {
        LogCapture capture;
        grid = VoxelData::FromModel(model);
        const auto lines = capture.Lines();
        // Only the first captured line is kept; the fixed text covers a failure that logged
        // nothing.
        if (!grid) why = lines.empty() ? "model cannot be built" : lines.front().text;
    }
    Log::SetPrintLevel(level);
    // Line breaks become spaces so that the failure still fits on one line of `err`.
    for (char& c : why)
        if (c == '\n') c = ' ';
    return grid;
}

ordered_json Vec(Vector3 v) { return ordered_json::array({v.x, v.y, v.z}); }

std::string Text(Vector3 v) {
    return "(" + FloatToJsonText(v.x) + ", " + FloatToJsonText(v.y) + ", " + FloatToJsonText(v.z) +
           ")";
}

std::string SizeText(Vector3Int s) {
    return std::to_string(s.x) + "x" + std::to_string(s.y) + "x" + std::to_string(s.z);
}

// Reports on every model. One that cannot be built is no error here: it shows 0 solid cells and 0
// colours, and the exit code stays kOk.
int InfoCommand(const Options& o, const VoxFile& file, std::ostream& out) {
    ordered_json models = ordered_json::array();
    std::string text;
    for (size_t m = 0; m < file.models.size(); ++m) {
        std::string why;
        auto grid = BuildGrid(file.models[m], why);
        ordered_json entry;
        const VoxModel& model = file.models[m];
        // Taken from the model and not from the grid, so the size is known even when the grid
        // could not be built.
        const Vector3Int size(int(model.size.x), int(model.size.y), int(model.size.z));
        entry["size"] = {size.x, size.y, size.z};
        entry["voxels"] = model.voxels.size();
        entry["solid"] = grid ? grid->GetActiveVoxelCount() : 0;
        entry["colors"] = grid ? grid->palette.Length() : 0;
        models.push_back(entry);
        // The counts are read back from the JSON entry, so both forms print the same numbers and
        // the case of a null grid is handled once.
        text += "model " + std::to_string(m) + ": size " + SizeText(size) + ", " +
                std::to_string(model.voxels.size()) + " voxels, " +
                std::to_string(entry["solid"].get<int>()) + " solid cells, " +
                std::to_string(entry["colors"].get<int>()) + " colours\n";
    }
    if (o.json) {
        ordered_json doc;
        doc["file"] = o.file;
        doc["version"] = file.version;
        doc["palette"] = {{"entries", file.palette.size()}, {"fromFile", file.hasPalette}};
        doc["models"] = models;
        out << DumpJson(doc) << "\n";
    } else {
        out << o.file << ": " << file.models.size()
            << (file.models.size() == 1 ? " model" : " models") << ", version " << file.version
            << ", palette of " << file.palette.size() << " entries ("
            << (file.hasPalette ? "from the file" : "default") << ")\n"
            << text;
    }
    return kOk;
}

// Builds the whole mesh in one blocking call. The mesher is disposed straight after, while the
// shared_ptr keeps the mesh alive for printing.
int MeshCommand(const Options& o, const VoxelData& grid, std::ostream& out) {
    auto mesher = CreateVoxMesher(o.mesher, o.scale, grid);
    mesher->Prepare(grid);
    std::shared_ptr<Mesh> mesh = mesher->CreateMeshInstantly();
    mesher->Dispose();
    const bool wide = mesh->indexFormat == IndexFormat::UInt32;
    if (o.json) {
        ordered_json doc;
        ordered_json vertices = ordered_json::array(), normals = ordered_json::array(),
                     colors = ordered_json::array(), indices = ordered_json::array();
        for (Vector3 v : mesh->vertices) vertices.push_back(Vec(v));
        for (Vector3 n : mesh->normals) normals.push_back(Vec(n));
        for (Color c : mesh->colors) colors.push_back({c.r, c.g, c.b, c.a});
        for (uint32_t i : mesh->indices) indices.push_back(i);
        doc["vertices"] = std::move(vertices);
        doc["normals"] = std::move(normals);
        doc["colors"] = std::move(colors);
        doc["indices"] = std::move(indices);
        doc["indexFormat"] = wide ? 32 : 16;
        doc["bounds"] = {{"center", Vec(mesh->bounds.center)}, {"size", Vec(mesh->bounds.size)}};
        out << DumpJson(doc) << "\n";
    } else {
        // Three indices make a triangle, so 36 indices are printed as 12 triangles.
        out << "model " << o.model << " ("
            << (o.mesher == MeshCalculationType::Simple ? "simple" : "parallel3") << ", scale "
            << FloatToJsonText(o.scale) << "): " << mesh->vertexCount() << " vertices, "
            << mesh->indices.size() / 3 << " triangles, " << (wide ? "32" : "16")
            << "-bit indices\n"
            << "bounds centre " << Text(mesh->bounds.center) << " size " << Text(mesh->bounds.size)
            << "\n";
    }
    return kOk;
}

// The destructor is given only the grid's dimensions, so the cells it lists can be empty ones; the
// text form looks each one up in the grid to count the solid ones.
int CarveCommand(const Options& o, const VoxelData& grid, std::ostream& out) {
    VoxelDestructor destructor(grid.length);
    destructor.Prepare(*o.shape);
    // A view into the destructor's own data, so Dispose has to wait until the printing is done.
    const auto cells = destructor.GetData().AsSpan();
    if (o.json) {
        ordered_json doc;
        doc["indices"] = ordered_json(std::vector<int>(cells.begin(), cells.end()));
        out << DumpJson(doc) << "\n";
    } else {
        int solid = 0;
        for (int i : cells) solid += grid.voxels[i].active != 0;
        out << "model " << o.model << ": " << cells.size() << " cells listed, " << solid
            << " solid\n";
        // With no cells listed, nothing is written, not even a blank line.
        for (size_t k = 0; k < cells.size(); ++k) out << (k ? " " : "") << cells[k];
        if (!cells.empty()) out << "\n";
    }
    destructor.Dispose();
    return kOk;
}

// The isolation labels the game computes for the grid: 0 empty, 1 kept, 2+ cut away.
int LabelsCommand(const Options& o, const VoxelData& grid, std::ostream& out) {
    CCL_Isolator isolator(*o.origin, grid);
    isolator.Begin(grid);
    // A view into the isolator's results, valid for use only until Dispose at the end.
    const auto labels = isolator.GetResults().AsSpan();
    if (o.json) {
        ordered_json doc;
        doc["size"] = {grid.length.x, grid.length.y, grid.length.z};
        doc["labels"] = ordered_json(std::vector<int>(labels.begin(), labels.end()));
        out << DumpJson(doc) << "\n";
    } else {
        int solid = 0, kept = 0;
        std::map<int, int> cut;  // label -> solid cells
        // Empty cells are skipped. Solid cells labelled 1, 1, 2, 3, 3 give 5 solid, 2 kept and 3
        // cut away in 2 parts, and the map lists the parts by rising label.
        for (size_t i = 0; i < labels.size(); ++i) {
            if (!grid.voxels[int(i)].IsSolid()) continue;
            ++solid;
            if (labels[i] == 1)
                ++kept;
            else
                ++cut[labels[i]];
        }
        out << "model " << o.model << " (origin " << kOriginNames[int(*o.origin)] << ", size "
            << SizeText(grid.length) << "): " << solid << " solid cells, " << kept << " kept, "
            << solid - kept << " cut away in " << cut.size()
            << (cut.size() == 1 ? " part" : " parts") << "\n";
        for (auto [label, cells] : cut) out << "label " << label << ": " << cells << " cells\n";
    }
    isolator.Dispose();
    return kOk;
}

}  // namespace

int RunVoxCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return kBadUsage;
    }
    // Help is recognised only as the first word; "mesh --help" ends in Parse as an unknown option.
    if (args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        out << kUsage;
        return kOk;
    }
    Options o;
    if (auto failure = Parse(args, o)) {
        err << failure->message << "\n";
        return failure->code;
    }
    std::string error;
    auto file = LoadVoxFile(o.file, &error);
    if (!file) {
        err << "vox: " << error << "\n";
        return kBadData;
    }
    // Returns before the model check because info covers all models and must also work for a file
    // whose models cannot be built.
    if (o.command == "info") return InfoCommand(o, *file, out);

    // With two models, 0 and 1 pass. A file without models fails here even for the default 0.
    if (o.model >= int(file->models.size())) {
        err << "vox: " << o.file << " has " << file->models.size() << " model(s), no model "
            << o.model << "\n";
        return kBadData;
    }
    std::string why;
    auto grid = BuildGrid(file->models[o.model], why);
    if (!grid) {
        err << "vox: " << o.file << " model " << o.model << ": " << why << "\n";
        return kBadData;
    }
    if (o.command == "labels") return LabelsCommand(o, *grid, out);
    // Parse lets four names through, and info and labels have already returned, so whatever is not
    // mesh is carve.
    return o.command == "mesh" ? MeshCommand(o, *grid, out) : CarveCommand(o, *grid, out);
}

}  // namespace ty::app
