#include "game/maps/LevelTool.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <unordered_map>

#include "game/maps/LevelCheck.h"
#include "game/maps/LevelCodec.h"
#include "game/maps/LevelToolArgs.h"
#include "platform/core/QuoteText.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace ty {
namespace {

constexpr const char* kUsage =
    "  tumbleyard level decode FILE              the map as pretty JSON\n"
    "  tumbleyard level encode JSON [-o FILE]    a JSON map to a .level file (stdout without -o)\n"
    "  tumbleyard level validate FILE...         check shared maps; one reason per bad file\n"
    "  tumbleyard level info FILE                scene, dates, objects by type and id, thumbnail\n"
    "  tumbleyard level diff A B                 objects added, removed, moved or rotated, by uid\n"
    "  tumbleyard level thumbnail FILE -o PNG    write the embedded thumbnail\n"
    "  tumbleyard level --help\n";

enum Exit { kOk = 0, kBadData = 1, kBadUsage = 2 };

std::string VectorText(const Vector3& v) {
    return "(" + FloatToJsonText(v.x) + ", " + FloatToJsonText(v.y) + ", " + FloatToJsonText(v.z) +
           ")";
}

std::string ObjectText(const ObjectSpawned& o) {
    return o.uid + " (type " + std::to_string(o.type) + ", id " + std::to_string(o.id) + ") at " +
           VectorText(o.pos) + " rot " + VectorText(o.rot);
}

class Tool {
public:
    Tool(const LevelToolCommand& c, std::span<const std::string> scenes, std::ostream& out,
         std::ostream& err)
        : c_(c), scenes_(scenes), out_(out), err_(err) {}

    int Run() {
        if (c_.name == "decode") return Decode();
        if (c_.name == "encode") return Encode();
        if (c_.name == "validate") return Validate();
        if (c_.name == "info") return Info();
        if (c_.name == "diff") return Diff();
        return Thumbnail();
    }

private:
    const LevelToolCommand& c_;
    std::span<const std::string> scenes_;
    std::ostream& out_;
    std::ostream& err_;

    int Fail(const std::string& why) {
        err_ << "level " << c_.name << ": " << why << "\n";
        return kBadData;
    }

    void Warn(const std::vector<std::string>& warnings, const std::string& path) {
        for (const std::string& w : warnings)
            err_ << "level " << c_.name << ": warning: " << QuoteText(path) << ": " << w << "\n";
    }

    std::optional<Level> Load(const std::string& path) {
        std::string error;
        std::vector<std::string> warnings;
        auto level = ReadLevelFile(path, &error, &warnings);
        if (!level) {
            Fail(error);
            return std::nullopt;
        }
        Warn(warnings, path);
        return level;
    }

    // As the file holds it, unknown keys included, once it reads as a map.
    int Decode() {
        const std::string& path = c_.files[0];
        std::string error;
        auto text = ReadLevelFileText(path, &error);
        if (!text) return Fail(error);
        auto json = LevelFileJson(*text, &error);
        if (!json) return Fail(QuoteText(path) + ": " + error);
        auto value = ParseJson(*json, &error);
        if (!value) return Fail(QuoteText(path) + ": not JSON: " + error);
        std::vector<std::string> warnings;
        if (!LevelFromJsonValue(*value, &error, &warnings))
            return Fail(QuoteText(path) + ": " + error);
        Warn(warnings, path);
        out_ << DumpJson(*value, 2) << "\n";
        return kOk;
    }

    int Encode() {
        const std::string& path = c_.files[0];
        std::string error;
        auto text = files::ReadText(path, &error, kMaxLevelFileBytes);
        if (!text) return Fail(QuoteText(path) + ": " + error);
        std::vector<std::string> warnings;
        auto level = LevelFromJson(*text, &error, &warnings);
        if (!level) return Fail(QuoteText(path) + ": " + error);
        Warn(warnings, path);
        const std::string file = EncodeLevelFile(*level);
        if (!c_.output) {
            out_ << file;  // no newline: the strict reader would refuse it
            return kOk;
        }
        if (!files::TryWriteText(*c_.output, file, &error))
            return Fail("cannot write " + QuoteText(*c_.output) + ": " + error);
        return kOk;
    }

    int Validate() {
        int bad = 0;
        for (const std::string& path : c_.files) {
            if (auto why = CheckLevelFile(path, scenes_)) {
                err_ << "level validate: " << *why << "\n";
                ++bad;
            } else {
                out_ << QuoteText(path) << ": ok\n";
            }
        }
        return bad ? kBadData : kOk;
    }

    int Info() {
        auto level = Load(c_.files[0]);
        if (!level) return kBadData;
        auto orEmpty = [](const std::string& s) { return s.empty() ? "(empty)" : QuoteText(s); };
        out_ << "scene: " << orEmpty(level->Scene) << "\n"
             << "created: " << orEmpty(level->CreateDate) << "\n"
             << "edited: " << orEmpty(level->EditDate) << "\n"
             << "spawn point: " << VectorText(level->Spawner.pos) << " rot "
             << VectorText(level->Spawner.rot) << "\n";
        std::map<std::pair<int, int>, int> counts;  // (type, id) -> objects
        std::map<int, int> byType;
        for (const ObjectSpawned& o : level->Objects) {
            ++counts[{o.type, o.id}];
            ++byType[o.type];
        }
        out_ << "objects: " << level->Objects.size() << "\n";
        for (auto [type, n] : byType) {
            const char* kind = type == 0 ? " (object)" : type == 1 ? " (enemy)" : " (unknown)";
            out_ << "  type " << type << kind << ": " << n << "\n";
            for (auto [key, count] : counts)
                if (key.first == type) out_ << "    id " << key.second << ": " << count << "\n";
        }
        out_ << "thumbnail: ";
        if (level->LevelImage.empty()) {
            out_ << "none\n";
        } else {
            std::string why;
            if (auto t = ReadThumbnail(*level, &why))
                out_ << t->width << " x " << t->height << "\n";
            else
                out_ << "unreadable (" << why << ")\n";
        }
        return kOk;
    }

    int Diff() {
        auto a = Load(c_.files[0]);
        if (!a) return kBadData;
        auto b = Load(c_.files[1]);
        if (!b) return kBadData;
        int changes = 0;
        auto line = [&](const std::string& text) {
            out_ << text << "\n";
            ++changes;
        };
        if (a->Scene != b->Scene)
            line("scene: " + QuoteText(a->Scene) + " -> " + QuoteText(b->Scene));
        if (!(a->Spawner.pos == b->Spawner.pos) || !(a->Spawner.rot == b->Spawner.rot))
            line("spawn point: " + VectorText(a->Spawner.pos) + " rot " +
                 VectorText(a->Spawner.rot) + " -> " + VectorText(b->Spawner.pos) + " rot " +
                 VectorText(b->Spawner.rot));
        // First entry per uid, as the game acts on the first match.
        auto index = [](const Level& l) {
            std::unordered_map<std::string_view, const ObjectSpawned*> byUid;
            for (const ObjectSpawned& o : l.Objects) byUid.emplace(o.uid, &o);
            return byUid;
        };
        const auto inA = index(*a), inB = index(*b);
        for (const ObjectSpawned& o : a->Objects)
            if (!inB.count(o.uid) && inA.at(o.uid) == &o) line("- " + ObjectText(o));
        for (const ObjectSpawned& o : b->Objects) {
            if (inB.at(o.uid) != &o) continue;
            auto it = inA.find(o.uid);
            if (it == inA.end()) {
                line("+ " + ObjectText(o));
                continue;
            }
            const ObjectSpawned& old = *it->second;
            if (old.type != o.type || old.id != o.id)
                line("~ " + o.uid + " became type " + std::to_string(o.type) + ", id " +
                     std::to_string(o.id) + " (was type " + std::to_string(old.type) + ", id " +
                     std::to_string(old.id) + ")");
            if (!(old.pos == o.pos))
                line("~ " + o.uid + " moved " + VectorText(old.pos) + " -> " + VectorText(o.pos));
            if (!(old.rot == o.rot))
                line("~ " + o.uid + " rotated " + VectorText(old.rot) + " -> " + VectorText(o.rot));
        }
        if (a->LevelImage != b->LevelImage) line("thumbnail changed");
        if (!changes) out_ << "no differences\n";
        return kOk;
    }

    int Thumbnail() {
        const std::string& path = c_.files[0];
        auto level = Load(path);
        if (!level) return kBadData;
        if (level->LevelImage.empty()) return Fail(QuoteText(path) + " has no thumbnail");
        std::string why;
        auto t = ReadThumbnail(*level, &why);
        if (!t) return Fail(QuoteText(path) + ": " + why);
        if (files::DirectoryExists(*c_.output))
            return Fail("cannot write " + QuoteText(*c_.output) + ": it is a directory");
        std::string error;
        const std::string_view bytes(reinterpret_cast<const char*>(t->png.data()), t->png.size());
        if (!files::TryWriteText(*c_.output, bytes, &error))
            return Fail("cannot write " + QuoteText(*c_.output) + ": " + error);
        out_ << QuoteText(*c_.output) << ": " << t->width << " x " << t->height << " PNG\n";
        return kOk;
    }
};

}  // namespace

const char* LevelToolUsage() { return kUsage; }

int RunLevelTool(const std::vector<std::string>& args, std::span<const std::string> mapScenes,
                 std::ostream& out, std::ostream& err) {
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h" || (&a == &args[0] && a == "help")) {
            out << "usage:\n" << kUsage;
            return kOk;
        }
    }
    if (args.empty()) {
        err << "level: subcommand missing: decode, encode, validate, info, diff or thumbnail "
               "(see tumbleyard level --help)\n";
        return kBadUsage;
    }
    LevelToolCommand c;
    if (auto why = ParseLevelToolArgs(args, c)) {
        err << *why << "\n";
        return kBadUsage;
    }
    return Tool(c, mapScenes, out, err).Run();
}

}  // namespace ty
