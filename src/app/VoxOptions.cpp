#include "app/VoxOptions.h"

#include <climits>

#include "platform/core/NumberArgument.h"
#include "platform/core/QuoteText.h"

namespace ty::app {
namespace {

// Carve shapes are in voxel space, where grids are at most 256 cells wide.
constexpr NumberRange kShapeRange{-1e6, 1e6};

}  // namespace

std::optional<VoxFailure> ParseVoxOptions(const std::vector<std::string>& args, VoxOptions& o) {
    if (args.empty()) return VoxFailure{kVoxBadUsage, "vox: subcommand missing"};
    o.command = args[0];
    const bool carve = o.command == "carve", mesh = o.command == "mesh";
    const bool labels = o.command == "labels";
    if (!carve && !mesh && !labels && o.command != "info")
        return VoxFailure{kVoxBadUsage, "vox: unknown subcommand " + QuoteText(o.command) +
                                            " (see tumbleyard vox --help)"};
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) -> bool {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v, why;
        // The value of flag `a` as a number in `range`.
        auto number = [&](const NumberRange& range) -> std::optional<double> {
            if (!value(v)) {
                why = "needs a value";
                return std::nullopt;
            }
            return ParseNumber(v, range, why);
        };
        if (a == "--json") {
            o.json = true;
        } else if (a == "--model" && (mesh || carve || labels)) {
            auto n = number({0, INT_MAX, true});
            if (!n) return VoxFailure{kVoxBadUsage, "vox: --model " + why};
            o.model = static_cast<int>(*n);
        } else if (a == "--scale" && mesh) {
            auto n = number({0.0001, 10000});
            if (!n) return VoxFailure{kVoxBadUsage, "vox: --scale " + why};
            o.scale = static_cast<float>(*n);
        } else if (a == "--mesher" && mesh) {
            if (!value(v))
                return VoxFailure{kVoxBadUsage, "vox: --mesher needs simple or parallel3"};
            if (v == "simple")
                o.mesher = MeshCalculationType::Simple;
            else if (v == "parallel3")
                o.mesher = MeshCalculationType::Parallel3;
            else
                return VoxFailure{kVoxBadUsage,
                                  "vox: --mesher is simple or parallel3, not " + QuoteText(v)};
        } else if (a == "--origin" && labels) {
            const std::string names = "XPos, XNeg, YPos, YNeg, ZPos, ZNeg or None";
            if (!value(v)) return VoxFailure{kVoxBadUsage, "vox labels: --origin needs " + names};
            o.origin.reset();
            for (int k = 0; k < 7; ++k)
                if (v == kVoxOriginNames[k]) o.origin = IsoSettings::IsolationOrigin(k);
            if (!o.origin)
                return VoxFailure{kVoxBadUsage,
                                  "vox labels: --origin is " + names + ", not " + QuoteText(v)};
        } else if (carve && (a == "--sphere" || a == "--cube" || a == "--line")) {
            if (o.shape) return VoxFailure{kVoxBadUsage, "vox carve: give one shape"};
            const bool line = a == "--line";
            const std::string form = line ? "X,Y,Z,X2,Y2,Z2,R" : "X,Y,Z,R";
            if (!value(v)) return VoxFailure{kVoxBadUsage, "vox carve: " + a + " needs " + form};
            auto numbers = ParseNumberList(v, line ? 7 : 4, kShapeRange, why);
            if (!numbers)
                return VoxFailure{kVoxBadUsage, "vox carve: " + a + " " + form + " " + why};
            std::vector<float> f(numbers->begin(), numbers->end());
            using Type = DestructionData::DestructionType;
            if (line)
                o.shape = DestructionData(Type::Line, {f[0], f[1], f[2]}, {f[3], f[4], f[5]}, f[6]);
            else
                o.shape = DestructionData(a == "--cube" ? Type::Cube : Type::Sphere,
                                          {f[0], f[1], f[2]}, {}, f[3]);
        } else if (!a.empty() && a[0] == '-') {
            return VoxFailure{kVoxBadUsage, "vox " + o.command + ": unknown option " +
                                                QuoteText(a) + " (see tumbleyard vox --help)"};
        } else if (o.file.empty()) {
            o.file = a;
        } else {
            return VoxFailure{kVoxBadUsage, "vox " + o.command + ": one FILE only"};
        }
    }
    if (o.file.empty()) return VoxFailure{kVoxBadUsage, "vox " + o.command + ": FILE missing"};
    if (carve && !o.shape)
        return VoxFailure{kVoxBadUsage, "vox carve: --sphere, --cube or --line missing"};
    if (labels && !o.origin) return VoxFailure{kVoxBadUsage, "vox labels: --origin missing"};
    return std::nullopt;
}

}  // namespace ty::app
