#include "game/maps/LevelCodec.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <span>

#include "game/maps/Utf8Check.h"
#include "platform/core/QuoteText.h"
#include "platform/io/Base64.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace ty {
namespace {

using nlohmann::ordered_json;

ordered_json VectorJson(const Vector3& v) {
    ordered_json out = ordered_json::object();
    // Doubles holding exact floats, which DumpJson writes at float precision.
    AppendNewMember(out, "x", double(v.x));
    AppendNewMember(out, "y", double(v.y));
    AppendNewMember(out, "z", double(v.z));
    return out;
}

std::string NumberText(double v) { return DumpJson(ordered_json(v)); }

// Reads one document, remembering the first fault. Each Get* leaves the
// default in place when the key is missing or null.
class Reader {
public:
    std::string error;
    std::vector<std::string>* warnings = nullptr;

    bool ok() const { return error.empty(); }

    // Null when `key` is missing or null, or when the value has the wrong kind
    // (then the error is set).
    const ordered_json* Member(const ordered_json& object, const char* key, const std::string& path,
                               bool (ordered_json::*is)() const noexcept, const char* kind) {
        if (!ok()) return nullptr;
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return nullptr;
        if (!((*it).*is)()) {
            Fail(path + " is not " + kind);
            return nullptr;
        }
        return &*it;
    }

    void GetString(const ordered_json& object, const char* key, const std::string& path,
                   std::string& out) {
        if (auto* v = Member(object, key, path, &ordered_json::is_string, "a string"))
            out = v->get<std::string>();
    }

    void GetInt(const ordered_json& object, const char* key, const std::string& path, int& out) {
        const ordered_json* v = Member(object, key, path, &ordered_json::is_number, "a number");
        if (!v) return;
        if (v->is_number_unsigned()) {
            const auto u = v->get<uint64_t>();
            if (u > uint64_t(INT_MAX))
                return Fail(path + " " + std::to_string(u) + " is out of range");
            out = int(u);
        } else if (v->is_number_integer()) {
            const auto i = v->get<int64_t>();
            if (i < INT_MIN || i > INT_MAX)
                return Fail(path + " " + std::to_string(i) + " is out of range");
            out = int(i);
        } else {
            const double d = v->get<double>();
            if (d != std::floor(d)) return Fail(path + " " + NumberText(d) + " is not an integer");
            if (d < double(INT_MIN) || d > double(INT_MAX))
                return Fail(path + " " + NumberText(d) + " is out of range");
            out = int(d);
        }
    }

    // `limit` > 0 clamps each component to [-limit, limit] with a warning.
    void GetVector(const ordered_json& object, const char* key, const std::string& path,
                   Vector3& out, float limit) {
        const ordered_json* v = Member(object, key, path, &ordered_json::is_object, "an object");
        if (!v) return;
        const char* axes[] = {"x", "y", "z"};
        for (int i = 0; i < 3; ++i) {
            const std::string at = path + "." + axes[i];
            const ordered_json* n = Member(*v, axes[i], at, &ordered_json::is_number, "a number");
            if (!n) continue;
            const double d = n->get<double>();
            if (!(std::fabs(d) <= double(FLT_MAX)))
                return Fail(at + " " + NumberText(d) + " is out of range");
            float f = float(d);
            if (limit > 0 && std::fabs(f) > limit) {
                const float clamped = std::copysign(limit, f);
                Warn(at + " " + FloatToJsonText(f) + " clamped to " + FloatToJsonText(clamped));
                f = clamped;
            }
            out[i] = f;
        }
    }

    void Fail(std::string why) {
        if (ok()) error = std::move(why);
    }
    void Warn(std::string what) {
        if (warnings) warnings->push_back(std::move(what));
    }
};

ObjectSpawned ReadObject(Reader& r, const ordered_json& o, const std::string& path) {
    ObjectSpawned out;
    r.GetInt(o, "id", path + ".id", out.id);
    r.GetInt(o, "type", path + ".type", out.type);
    r.GetString(o, "uid", path + ".uid", out.uid);
    r.GetVector(o, "pos", path + ".pos", out.pos, kMaxLevelCoordinate);
    r.GetVector(o, "rot", path + ".rot", out.rot, 0);
    return out;
}

}  // namespace

ordered_json LevelToJsonValue(const Level& level) {
    ordered_json spawner = ordered_json::object();
    AppendNewMember(spawner, "pos", VectorJson(level.Spawner.pos));
    AppendNewMember(spawner, "rot", VectorJson(level.Spawner.rot));
    ordered_json objects = ordered_json::array();
    for (const ObjectSpawned& o : level.Objects) {
        ordered_json entry = ordered_json::object();
        AppendNewMember(entry, "id", o.id);
        AppendNewMember(entry, "type", o.type);
        AppendNewMember(entry, "uid", o.uid);
        AppendNewMember(entry, "pos", VectorJson(o.pos));
        AppendNewMember(entry, "rot", VectorJson(o.rot));
        objects.push_back(std::move(entry));
    }
    ordered_json out = ordered_json::object();
    AppendNewMember(out, "Scene", level.Scene);
    AppendNewMember(out, "CreateDate", level.CreateDate);
    AppendNewMember(out, "EditDate", level.EditDate);
    AppendNewMember(out, "Spawner", std::move(spawner));
    AppendNewMember(out, "Objects", std::move(objects));
    AppendNewMember(out, "LevelImage", level.LevelImage);
    return out;
}

std::string LevelToJson(const Level& level) { return DumpJson(LevelToJsonValue(level)); }

std::string EncodeLevelText(std::string_view jsonText) {
    return Base64Encode(
        std::span(reinterpret_cast<const uint8_t*>(jsonText.data()), jsonText.size()));
}

std::string EncodeLevelFile(const Level& level) { return EncodeLevelText(LevelToJson(level)); }

std::optional<Level> LevelFromJsonValue(const ordered_json& value, std::string* error,
                                        std::vector<std::string>* warnings) {
    Reader r;
    r.warnings = warnings;
    Level level;
    if (!value.is_object()) {
        r.Fail("the document is not a JSON object");
    } else {
        r.GetString(value, "Scene", "Scene", level.Scene);
        r.GetString(value, "CreateDate", "CreateDate", level.CreateDate);
        r.GetString(value, "EditDate", "EditDate", level.EditDate);
        if (auto* s =
                r.Member(value, "Spawner", "Spawner", &ordered_json::is_object, "an object")) {
            r.GetVector(*s, "pos", "Spawner.pos", level.Spawner.pos, kMaxLevelCoordinate);
            r.GetVector(*s, "rot", "Spawner.rot", level.Spawner.rot, 0);
        }
        if (auto* list =
                r.Member(value, "Objects", "Objects", &ordered_json::is_array, "an array")) {
            if (list->size() > kMaxLevelObjects) {
                r.Fail("Objects holds " + std::to_string(list->size()) + " entries, more than " +
                       std::to_string(kMaxLevelObjects));
            } else {
                level.Objects.reserve(list->size());
                for (size_t i = 0; i < list->size() && r.ok(); ++i) {
                    const std::string path = "Objects[" + std::to_string(i) + "]";
                    const ordered_json& o = (*list)[i];
                    if (!o.is_object()) {
                        r.Fail(path + " is not an object");
                        break;
                    }
                    level.Objects.push_back(ReadObject(r, o, path));
                }
            }
        }
        r.GetString(value, "LevelImage", "LevelImage", level.LevelImage);
    }
    if (!r.ok()) {
        if (error) *error = r.error;
        return std::nullopt;
    }
    return level;
}

std::optional<Level> LevelFromJson(std::string_view jsonText, std::string* error,
                                   std::vector<std::string>* warnings) {
    std::string why;
    auto value = ParseJson(jsonText, &why);
    if (!value) {
        if (error) *error = "not JSON: " + why;
        return std::nullopt;
    }
    return LevelFromJsonValue(*value, error, warnings);
}

std::optional<std::string> LevelFileJson(std::string_view fileText, std::string* error) {
    std::string why;
    auto bytes = Base64Decode(fileText, &why);
    if (!bytes) {
        constexpr std::string_view kPrefix = "invalid Base64: ";
        if (why.starts_with(kPrefix)) why.erase(0, kPrefix.size());
        if (error) *error = "not Base64: " + why;
        return std::nullopt;
    }
    std::string text(bytes->begin(), bytes->end());
    bytes.reset();
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    if (auto bad = FirstInvalidUtf8(text)) {
        if (error) {
            static const char* hex = "0123456789ABCDEF";
            const auto b = static_cast<uint8_t>(text[*bad]);
            *error = std::string("not UTF-8: byte 0x") + hex[b >> 4] + hex[b & 15] + " at offset " +
                     std::to_string(*bad) + " of the decoded text";
        }
        return std::nullopt;
    }
    return text;
}

std::optional<Level> DecodeLevelFile(std::string_view fileText, std::string* error,
                                     std::vector<std::string>* warnings) {
    auto json = LevelFileJson(fileText, error);
    if (!json) return std::nullopt;
    return LevelFromJson(*json, error, warnings);
}

std::optional<std::string> ReadLevelFileText(const std::string& path, std::string* error) {
    std::string why;
    auto text = files::ReadText(path, &why, kMaxLevelFileBytes);
    if (!text && error) *error = QuoteText(path) + ": " + why;
    return text;
}

std::optional<Level> ReadLevelFile(const std::string& path, std::string* error,
                                   std::vector<std::string>* warnings) {
    auto text = ReadLevelFileText(path, error);
    if (!text) return std::nullopt;
    std::string why;
    auto level = DecodeLevelFile(*text, &why, warnings);
    if (!level && error) *error = QuoteText(path) + ": " + why;
    return level;
}

}  // namespace ty
