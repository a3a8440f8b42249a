/*
 * Keeps typed settings in a vector in insertion order and mirrors them to a JSON file.
 * Construction with a path loads the file through ParseJson and ParseEntries, accepting it whole
 * or not at all. Getters look keys up through Find, and the setters share Set, which marks the
 * store dirty only on a real change. Save turns the entries into JSON and clears the dirty flag
 * once the write succeeds; the destructor and move assignment call it when changes are pending.
 */
#include "platform/io/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace ty {
namespace {

using nlohmann::ordered_json;

// JSON has no infinities or NaN; such floats are stored as these strings.
constexpr const char* kNaN = "nan";
constexpr const char* kInf = "inf";
constexpr const char* kNegInf = "-inf";

// Widening a float to double is exact, so DumpJson recognises it and prints the short float text.
ordered_json FloatValue(float f) {
    if (std::isnan(f)) return kNaN;
    if (std::isinf(f)) return f > 0 ? kInf : kNegInf;
    return static_cast<double>(f);
}

// Whole numbers are accepted too, so a hand-edited 5 reads as 5.0f. Anything that is neither a
// number nor one of the three strings gives nullopt.
std::optional<float> ReadFloat(const ordered_json& v) {
    if (v.is_number()) {
        // Anything from here up rounds to infinity; FLT_MAX's own text lies below.
        constexpr double kFloatOverflow = 0x1.ffffffp127;
        const double d = v.get<double>();
        if (std::isfinite(d) && std::fabs(d) >= kFloatOverflow) return std::nullopt;
        return static_cast<float>(d);
    }
    if (v == kNaN) return std::numeric_limits<float>::quiet_NaN();
    if (v == kInf) return std::numeric_limits<float>::infinity();
    if (v == kNegInf) return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

std::optional<int> ReadInt(const ordered_json& v) {
    // nlohmann also reports unsigned values as integers, so this branch must come first: a value
    // above the int64_t range would otherwise be misread. 2147483648 is refused here, and 12.0
    // matches neither branch because it is stored as floating point.
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(i);
    }
    return std::nullopt;
}

// Floats are compared by bits, so storing the same NaN again counts as no change, while going from
// 0.0 to -0.0 does count. The index test also ensures that std::get finds a float in b.
bool SameValue(const std::variant<int, float, std::string>& a,
               const std::variant<int, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

// Fills `out` from the document, or says what is wrong with it.
bool ParseEntries(const ordered_json& doc, std::vector<SettingEntry>& out, std::string& why) {
    // Stops at the first bad entry and may leave earlier ones in out, so the caller discards out
    // on failure. Members other than "type" and "value" are ignored.
    if (!doc.is_object()) {
        why = "the top level is not a JSON object";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const ordered_json& entry = it.value();
        // Fills in the reason and returns false, so each check can end with return bad(...).
        auto bad = [&](const char* what) {
            why = "entry \"" + key + "\" " + what;
            return false;
        };
        if (!entry.is_object()) return bad("is not an object");
        auto type = entry.find("type");
        auto value = entry.find("value");
        // The string check protects get_ref below, which throws on any other JSON type.
        if (type == entry.end() || !type->is_string()) return bad("has no type");
        if (value == entry.end()) return bad("has no value");
        const std::string& typeName = type->get_ref<const std::string&>();
        if (typeName == "int") {
            auto i = ReadInt(*value);
            if (!i) return bad("is not a 32-bit integer");
            out.push_back({key, *i});
        } else if (typeName == "float") {
            auto f = ReadFloat(*value);
            if (!f) return bad("is not a float");
            out.push_back({key, *f});
        } else if (typeName == "string") {
            if (!value->is_string()) return bad("is not a string");
            out.push_back({key, value->get<std::string>()});
        } else {
            // The temporary string lives until the call returns, and bad copies its text into why.
            return bad(("has unknown type \"" + typeName + "\"").c_str());
        }
    }
    return true;
}

}  // namespace

SettingsStore::SettingsStore(std::string filePath) : filePath_(std::move(filePath)) { Load(); }

SettingsStore::~SettingsStore() {
    // The result of Save is dropped, as a destructor has nobody to return it to.
    if (dirty_) Save();
}

SettingsStore::SettingsStore(SettingsStore&& other) noexcept
    : filePath_(std::move(other.filePath_)),
      entries_(std::move(other.entries_)),
      dirty_(other.dirty_) {
    // The source becomes an empty memory-only store. Clearing its dirty flag keeps its destructor
    // from saving, and the explicit clears are needed because a moved-from string or vector need
    // not be empty.
    other.filePath_.clear();
    other.entries_.clear();
    other.dirty_ = false;
}

SettingsStore& SettingsStore::operator=(SettingsStore&& other) noexcept {
    // Without this test, self-assignment would reach the clears below and wipe the store.
    if (this == &other) return *this;
    // Pending changes go to this store's old path before the path and entries are replaced.
    if (dirty_) Save();
    filePath_ = std::move(other.filePath_);
    entries_ = std::move(other.entries_);
    dirty_ = other.dirty_;
    other.filePath_.clear();
    other.entries_.clear();
    other.dirty_ = false;
    return *this;
}

// Never sets dirty_, so a store that failed to load does not overwrite its file on destruction
// unless something changes it later.
void SettingsStore::Load() {
    if (filePath_.empty()) return;
    std::string readError;
    std::optional<std::string> text = files::ReadText(filePath_, &readError);
    if (!text) {
        std::error_code ec;
        // Tells a missing file, which is normal, from one that exists but cannot be read. The
        // error_code overload does not throw; if the check itself fails, it counts as missing.
        if (!std::filesystem::exists(filePath_, ec)) return;  // first run
        Log::Warning("Settings file " + filePath_ + " could not be read (" + readError +
                     "); starting with empty settings");
        return;
    }
    std::string parseError;
    std::optional<ordered_json> doc = ParseJson(*text, &parseError);
    // Entries gather in a local vector, so entries_ receives a complete document or nothing.
    std::vector<SettingEntry> loaded;
    std::string why;
    if (!doc) {
        why = parseError;
    } else if (!ParseEntries(*doc, loaded, why)) {
        loaded.clear();
    }
    // The text in why is the failure flag for both the syntax and the entry checks, so any new
    // failure path must put something in it.
    if (!why.empty()) {
        Log::Warning("Settings file " + filePath_ + " is corrupt (" + why +
                     "); starting with empty settings");
        return;
    }
    entries_ = std::move(loaded);
}

// A linear search with exact key comparison. The pointer leads into entries_ and may dangle once
// an entry is added or removed.
const SettingEntry* SettingsStore::Find(std::string_view key) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const SettingEntry& e) { return e.key == key; });
    return it == entries_.end() ? nullptr : &*it;
}

void SettingsStore::Set(std::string_view key, std::variant<int, float, std::string> value) {
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const SettingEntry& e) { return e.key == key; });
    if (found != entries_.end()) {
        // Writing an equal value leaves the store clean, so repeated sets cause no save.
        if (SameValue(found->value, value)) return;
        // Overwriting in place keeps the key's position in the file, even when the type changes.
        found->value = std::move(value);
    } else {
        entries_.push_back({std::string(key), std::move(value)});
    }
    dirty_ = true;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const SettingEntry* e = Find(key);
    // get_if gives null when the variant holds another type, so a wrong type and a missing key
    // share the default. Nothing is converted: a stored float 3.0 makes GetInt return
    // defaultValue.
    const int* v = e ? std::get_if<int>(&e->value) : nullptr;
    return v ? *v : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const SettingEntry* e = Find(key);
    const float* v = e ? std::get_if<float>(&e->value) : nullptr;
    return v ? *v : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const SettingEntry* e = Find(key);
    const std::string* v = e ? std::get_if<std::string>(&e->value) : nullptr;
    return v ? *v : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void SettingsStore::SetString(std::string_view key, std::string_view value) {
    // A string_view does not convert to std::string implicitly, so the copy is spelled out.
    Set(key, std::string(value));
}

bool SettingsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::optional<SettingType> SettingsStore::TypeOf(std::string_view key) const {
    const SettingEntry* e = Find(key);
    if (!e) return std::nullopt;
    return e->Type();
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const SettingEntry& e) { return e.key == key; });
    // Deleting an absent key leaves the store clean.
    if (it == entries_.end()) return;
    entries_.erase(it);
    dirty_ = true;
}

void SettingsStore::DeleteAll() {
    entries_.clear();
    // Set even when the store was already empty, so the next save writes an empty object to the
    // file.
    dirty_ = true;
}

bool SettingsStore::Save() {
    if (filePath_.empty()) {
        // With no path there is nothing to write, so pending changes count as saved.
        dirty_ = false;
        return true;
    }
    const std::string dir = std::filesystem::path(filePath_).parent_path().string();
    // A bare file name such as "settings.json" has an empty parent and needs no folder. Otherwise
    // the folder must exist before WriteText, which does not create it.
    if (!dir.empty() && !files::DirectoryExists(dir) && !files::CreateDirectory(dir)) return false;
    if (!files::WriteText(filePath_, DumpJson(ToJson(), 2) + "\n")) return false;
    // Cleared only after the write succeeds, so a failed save is tried again by a later Save or
    // the destructor.
    dirty_ = false;
    return true;
}

std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const SettingEntry& e : entries_) keys.push_back(e.key);
    return keys;
}

ordered_json SettingsStore::ToJson() const {
    // Starting from an explicit object makes an empty store print as {}, which ParseEntries
    // accepts; a default value would print as null and be refused on load.
    ordered_json doc = ordered_json::object();
    for (const SettingEntry& e : entries_) {
        ordered_json value;
        // Exactly one of the three tests matches, since the variant holds one type at a time.
        if (const int* i = std::get_if<int>(&e.value)) value = *i;
        if (const float* f = std::get_if<float>(&e.value)) value = FloatValue(*f);
        if (const std::string* s = std::get_if<std::string>(&e.value)) value = *s;
        // nlohmann turns a list of pairs that each start with a string into an object, giving
        // {"type": ..., "value": ...} in that order.
        doc[e.key] = {{"type", TypeName(e.Type())}, {"value", std::move(value)}};
    }
    return doc;
}

// These names are written to the file and compared in ParseEntries, so both places must change
// together, and renaming one makes existing files fail to load.
const char* SettingsStore::TypeName(SettingType type) {
    switch (type) {
        case SettingType::Int:
            return "int";
        case SettingType::Float:
            return "float";
        case SettingType::String:
            return "string";
    }
    return "?";
}

}  // namespace ty
