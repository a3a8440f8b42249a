#include "app/VoxCommand.h"

#include <climits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <span>

#include "app/VoxOptions.h"
#include "platform/core/Log.h"
#include "platform/core/NumberArgument.h"
#include "platform/core/QuoteText.h"
#include "platform/io/Json.h"
#include "platform/io/VoxReader.h"
#include "platform/jobs/JobSystem.h"
#include "voxel/data/VoxelData.h"
#include "voxel/jobs/CCL_Isolator.h"
#include "voxel/jobs/MesherBase.h"
#include "voxel/jobs/VoxelDestructor.h"

namespace ty::app {
namespace {

using nlohmann::ordered_json;

constexpr const char* kUsage =
    "  tumbleyard vox info FILE [--json]\n"
    "  tumbleyard vox mesh FILE [--model N] [--scale S] [--mesher simple|parallel3] [--json]\n"
    "  tumbleyard vox carve FILE (--sphere X,Y,Z,R | --cube X,Y,Z,H | --line X,Y,Z,X2,Y2,Z2,R)\n"
    "                           [--model N] [--json]\n"
    "  tumbleyard vox labels FILE --origin XPos|XNeg|YPos|YNeg|ZPos|ZNeg|None\n"
    "                           [--model N] [--json]\n"
    "  tumbleyard vox --help\n";

// Left unscoped so that the values convert to int in Failure::code and in the handlers' return
// statements.
enum Exit { kOk = 0, kBadData = 1, kBadUsage = 2 };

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

std::string Text(Vector3 v) {
    return "(" + FloatToJsonText(v.x) + ", " + FloatToJsonText(v.y) + ", " + FloatToJsonText(v.z) +
           ")";
}

std::string SizeText(Vector3Int s) {
    return std::to_string(s.x) + "x" + std::to_string(s.y) + "x" + std::to_string(s.z);
}

int InfoCommand(const VoxOptions& o, const VoxFile& file, std::ostream& out) {
    ordered_json models = ordered_json::array();
    std::string text;
    for (size_t m = 0; m < file.models.size(); ++m) {
        std::string why;
        auto grid = BuildGrid(file.models[m], why);
        ordered_json entry;
        const VoxModel& model = file.models[m];
        const Vector3Int size(int(model.size.x), int(model.size.y), int(model.size.z));
        entry["size"] = {size.x, size.y, size.z};
        entry["voxels"] = model.voxels.size();
        entry["solid"] = grid ? grid->GetActiveVoxelCount() : 0;
        entry["colors"] = grid ? grid->palette.Length() : 0;
        models.push_back(entry);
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
        out << QuoteText(o.file) << ": " << file.models.size()
            << (file.models.size() == 1 ? " model" : " models") << ", version " << file.version
            << ", palette of " << file.palette.size() << " entries ("
            << (file.hasPalette ? "from the file" : "default") << ")\n"
            << text;
    }
    return kOk;
}

// Big arrays go straight to the stream: a JSON tree of a large mesh or grid
// would cost hundreds of bytes per number.
void WriteFloat(std::ostream& out, float v) { out << FloatToJsonText(v); }

void WriteVec(std::ostream& out, Vector3 v) {
    out << '[';
    WriteFloat(out, v.x);
    out << ',';
    WriteFloat(out, v.y);
    out << ',';
    WriteFloat(out, v.z);
    out << ']';
}

template <class T, class F>
void WriteArray(std::ostream& out, std::span<const T> items, F writeOne) {
    out << '[';
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out << ',';
        writeOne(items[i]);
    }
    out << ']';
}

// A command waits for each job it starts, so its jobs run on the calling thread.
JobSystem CommandJobs() { return JobSystem(0); }

template <class T>
void WriteIntArray(std::ostream& out, std::span<const T> items) {
    WriteArray(out, items, [&](T v) { out << static_cast<int64_t>(v); });
}

int MeshCommand(const VoxOptions& o, const VoxelData& grid, std::ostream& out, std::ostream& err) {
    JobSystem jobs = CommandJobs();
    auto mesher = CreateVoxMesher(jobs, o.mesher, o.scale, grid);
    mesher->Prepare(grid);
    std::shared_ptr<Mesh> mesh = mesher->CreateMeshInstantly();
    mesher->Dispose();
    if (!mesh) {
        err << "vox: " << QuoteText(o.file) << " model " << o.model << ": the mesh needs more than "
            << kMaxMeshVertices << " vertices, the limit of one mesh\n";
        return kBadData;
    }
    const bool wide = mesh->indexFormat == IndexFormat::UInt32;
    if (o.json) {
        out << "{\"vertices\":";
        WriteArray<Vector3>(out, mesh->vertices, [&](Vector3 v) { WriteVec(out, v); });
        out << ",\"normals\":";
        WriteArray<Vector3>(out, mesh->normals, [&](Vector3 v) { WriteVec(out, v); });
        out << ",\"colors\":";
        WriteArray<Color>(out, mesh->colors, [&](Color c) {
            out << '[';
            WriteFloat(out, c.r);
            out << ',';
            WriteFloat(out, c.g);
            out << ',';
            WriteFloat(out, c.b);
            out << ',';
            WriteFloat(out, c.a);
            out << ']';
        });
        out << ",\"indices\":";
        WriteIntArray<uint32_t>(out, mesh->indices);
        out << ",\"indexFormat\":" << (wide ? 32 : 16) << ",\"bounds\":{\"center\":";
        WriteVec(out, mesh->bounds.center);
        out << ",\"size\":";
        WriteVec(out, mesh->bounds.size);
        out << "}}\n";
    } else {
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

int CarveCommand(const VoxOptions& o, const VoxelData& grid, std::ostream& out) {
    JobSystem jobs = CommandJobs();
    VoxelDestructor destructor(jobs, grid.length);
    destructor.Prepare(*o.shape);
    const auto cells = destructor.GetData().AsSpan();
    if (o.json) {
        out << "{\"indices\":";
        WriteIntArray<int>(out, cells);
        out << "}\n";
    } else {
        int solid = 0;
        for (int i : cells) solid += grid.voxels[i].active != 0;
        out << "model " << o.model << ": " << cells.size() << " cells listed, " << solid
            << " solid\n";
        for (size_t k = 0; k < cells.size(); ++k) out << (k ? " " : "") << cells[k];
        if (!cells.empty()) out << "\n";
    }
    destructor.Dispose();
    return kOk;
}

// The isolation labels the game computes for the grid. The game empties exactly
// the cells labelled 2 and above; a solid cell may also read 0 when the 16-bit
// label counter wrapped, and the game keeps it like the cells labelled 1.
int LabelsCommand(const VoxOptions& o, const VoxelData& grid, std::ostream& out) {
    JobSystem jobs = CommandJobs();
    CCL_Isolator isolator(jobs, *o.origin, grid);
    isolator.Begin(grid);
    const auto labels = isolator.GetResults().AsSpan();
    if (o.json) {
        out << "{\"size\":[" << grid.length.x << ',' << grid.length.y << ',' << grid.length.z
            << "],\"labels\":";
        WriteIntArray<uint16_t>(out, labels);
        out << "}\n";
    } else {
        int64_t solid = 0, kept = 0, wrapped = 0;
        std::map<int, int64_t> cut;  // label -> solid cells
        for (size_t i = 0; i < labels.size(); ++i) {
            if (!grid.voxels[int(i)].IsSolid()) continue;
            ++solid;
            if (labels[i] >= 2) {
                ++cut[labels[i]];
            } else {
                ++kept;
                wrapped += labels[i] == 0;
            }
        }
        out << "model " << o.model << " (origin " << kVoxOriginNames[int(*o.origin)] << ", size "
            << SizeText(grid.length) << "): " << solid << " solid cells, " << kept << " kept";
        if (wrapped)
            out << " (" << wrapped << " of them labelled 0 after the label counter wrapped)";
        out << ", " << solid - kept << " cut away in " << cut.size()
            << (cut.size() == 1 ? " part" : " parts") << "\n";
        for (auto [label, cells] : cut) out << "label " << label << ": " << cells << " cells\n";
    }
    isolator.Dispose();
    return kOk;
}

}  // namespace

const char* VoxUsage() { return kUsage; }

int RunVoxCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << "vox: subcommand missing; usage: tumbleyard vox info|mesh|carve|labels FILE ... "
               "(see tumbleyard vox --help)\n";
        return kBadUsage;
    }
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h" || (&a == &args[0] && a == "help")) {
            out << "usage:\n" << kUsage;
            return kOk;
        }
    }
    VoxOptions o;
    if (auto failure = ParseVoxOptions(args, o)) {
        err << failure->message << "\n";
        return failure->code;
    }
    std::string error;
    auto file = LoadVoxFile(o.file, &error);
    if (!file) {
        err << "vox: " << error << "\n";
        return kBadData;
    }
    if (o.command == "info") return InfoCommand(o, *file, out);

    if (o.model >= int(file->models.size())) {
        err << "vox: " << QuoteText(o.file) << " has " << file->models.size()
            << " model(s), no model " << o.model << "\n";
        return kBadData;
    }
    std::string why;
    auto grid = BuildGrid(file->models[o.model], why);
    // The parsed models take four times the file's size; the grid is all we need now.
    file.reset();
    if (!grid) {
        err << "vox: " << QuoteText(o.file) << " model " << o.model << ": " << why << "\n";
        return kBadData;
    }
    if (o.command == "labels") return LabelsCommand(o, *grid, out);
    return o.command == "mesh" ? MeshCommand(o, *grid, out, err) : CarveCommand(o, *grid, out);
}

}  // namespace ty::app
