#include "platform/io/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Assert.h"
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

// One entry of the file, or what is wrong with it in `why`.
std::optional<SettingEntry> ParseEntry(const std::string& key, const ordered_json& entry,
                                       std::string& why) {
    auto bad = [&](std::string what) {
        why = std::move(what);
        return std::nullopt;
    };
    if (!entry.is_object()) return bad("not an object");
    auto type = entry.find("type");
    auto value = entry.find("value");
    if (type == entry.end() || !type->is_string()) return bad("no type");
    if (value == entry.end()) return bad("no value");
    const std::string& typeName = type->get_ref<const std::string&>();
    if (typeName == "int") {
        if (auto i = ReadInt(*value)) return SettingEntry{key, *i};
        return bad("not a 32-bit integer");
    }
    if (typeName == "float") {
        if (auto f = ReadFloat(*value)) return SettingEntry{key, *f};
        return bad("not a float");
    }
    if (typeName == "string") {
        if (value->is_string()) return SettingEntry{key, value->get<std::string>()};
        return bad("not a string");
    }
    return bad("unknown type \"" + typeName + "\"");
}

// Shortened, for a log line.
std::string Excerpt(const std::string& text) {
    constexpr size_t kMax = 80;
    return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

std::string ValueText(const std::variant<int, float, std::string>& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        return std::isfinite(*f) ? FloatToJsonText(*f) : FloatValue(*f).get<std::string>();
    }
    return "the string " + Excerpt(DumpJson(ordered_json(std::get<std::string>(value))));
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A file of many bad entries names the first ones only.
constexpr int kNamedDrops = 20;

}  // namespace

SettingsStore::SettingsStore(std::string filePath) : filePath_(std::move(filePath)) { Load(); }

SettingsStore::~SettingsStore() {
    // The result of Save is dropped, as a destructor has nobody to return it to.
    if (dirty_) Save();
}

SettingsStore::SettingsStore(SettingsStore&& other) noexcept
    : filePath_(std::move(other.filePath_)),
      entries_(std::move(other.entries_)),
      dirty_(other.dirty_),
      saveRefused_(other.saveRefused_),
      saveError_(std::move(other.saveError_)),
      warnedKeys_(std::move(other.warnedKeys_)) {
    other.filePath_.clear();
    other.entries_.clear();
    other.dirty_ = false;
    other.saveRefused_ = false;
}

SettingsStore& SettingsStore::operator=(SettingsStore&& other) noexcept {
    if (this == &other) return *this;
    if (dirty_) Save();
    filePath_ = std::move(other.filePath_);
    entries_ = std::move(other.entries_);
    dirty_ = other.dirty_;
    saveRefused_ = other.saveRefused_;
    saveError_ = std::move(other.saveError_);
    warnedKeys_ = std::move(other.warnedKeys_);
    other.filePath_.clear();
    other.entries_.clear();
    other.dirty_ = false;
    other.saveRefused_ = false;
    return *this;
}

void SettingsStore::Load() {
    if (filePath_.empty()) return;
    files::RemoveStaleTemporaries(filePath_);
    files::ReadError readError;
    std::optional<std::string> text = files::ReadText(filePath_, readError, kMaxFileBytes);
    if (!text) {
        if (readError.reason == files::ReadFailure::Missing) return;  // first run
        if (readError.reason == files::ReadFailure::TooLarge) return SetAside(readError.text);
        saveRefused_ = true;
        Log::Warning("Settings file " + filePath_ + " could not be read (" + readError.text +
                     "); starting with default settings, which will not be saved over it");
        return;
    }
    std::string parseError;
    std::optional<ordered_json> doc = ParseJson(*text, &parseError);
    if (!doc) return SetAside(parseError);
    if (!doc->is_object()) return SetAside("the top level is not a JSON object");

    entries_.reserve(doc->size());
    int dropped = 0;
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        std::string why;
        if (std::optional<SettingEntry> entry = ParseEntry(it.key(), it.value(), why)) {
            entries_.push_back(std::move(*entry));
            continue;
        }
        if (++dropped <= kNamedDrops) {
            Log::Warning("Settings file " + filePath_ + ": dropped entry \"" + Excerpt(it.key()) +
                         "\" (" + why + "): " + Excerpt(DumpJson(it.value())));
        }
    }
    if (dropped > kNamedDrops) {
        Log::Warning("Settings file " + filePath_ + ": dropped " +
                     std::to_string(dropped - kNamedDrops) + " more bad entries");
    }
    // The file still holds them; the next save writes it without.
    if (dropped > 0) dirty_ = true;
}

void SettingsStore::SetAside(const std::string& why) {
    std::string moveError;
    if (std::optional<std::string> moved =
            files::MoveAside(filePath_, "corrupt-" + UtcStamp(), &moveError)) {
        Log::Warning("Settings file " + filePath_ + " is corrupt (" + why + "); moved it to " +
                     *moved + " and starting with default settings");
        return;
    }
    saveRefused_ = true;
    Log::Warning("Settings file " + filePath_ + " is corrupt (" + why +
                 ") and could not be moved aside (" + moveError +
                 "); starting with default settings, which will not be saved over it");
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
    ForgetWarning(key);
    if (found != entries_.end()) {
        if (SameValue(found->value, value)) return;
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

int SettingsStore::GetIntInRange(std::string_view key, int min, int max, int fallback) const {
    TY_ASSERT(min <= fallback && fallback <= max,
              "GetIntInRange: the fallback must lie in the range");
    const SettingEntry* e = Find(key);
    if (!e) return fallback;
    if (const int* v = std::get_if<int>(&e->value); v && *v >= min && *v <= max) return *v;
    WarnUnusable(*e, "an int from " + std::to_string(min) + " to " + std::to_string(max),
                 std::to_string(fallback));
    return fallback;
}

float SettingsStore::GetFloatInRange(std::string_view key, float min, float max,
                                     float fallback) const {
    TY_ASSERT(min <= fallback && fallback <= max,
              "GetFloatInRange: the fallback must lie in the range");
    const SettingEntry* e = Find(key);
    if (!e) return fallback;
    if (const float* v = std::get_if<float>(&e->value); v && *v >= min && *v <= max) return *v;
    WarnUnusable(*e, "a float from " + FloatToJsonText(min) + " to " + FloatToJsonText(max),
                 FloatToJsonText(fallback));
    return fallback;
}

bool SettingsStore::GetSwitch(std::string_view key, int onValue, int offValue,
                              bool defaultOn) const {
    const SettingEntry* e = Find(key);
    if (!e) return defaultOn;
    const int* v = std::get_if<int>(&e->value);
    if (v && (*v == onValue || *v == offValue)) return *v == onValue;
    WarnUnusable(*e, std::to_string(onValue) + " (on) or " + std::to_string(offValue) + " (off)",
                 "off");
    return false;
}

void SettingsStore::WarnUnusable(const SettingEntry& entry, const std::string& expected,
                                 const std::string& fallback) const {
    if (!warnedKeys_.insert(entry.key).second) return;
    Log::Warning("Setting \"" + Excerpt(entry.key) + "\" holds " + ValueText(entry.value) +
                 ", not " + expected + "; using " + fallback);
}

void SettingsStore::ForgetWarning(std::string_view key) {
    if (auto it = warnedKeys_.find(key); it != warnedKeys_.end()) warnedKeys_.erase(it);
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
    if (it == entries_.end()) return;
    ForgetWarning(key);
    entries_.erase(it);
    dirty_ = true;
}

void SettingsStore::DeleteAll() {
    entries_.clear();
    warnedKeys_.clear();
    dirty_ = true;
}

bool SettingsStore::Save() {
    if (!dirty_) return true;
    if (filePath_.empty()) {
        dirty_ = false;
        return true;
    }
    // Said once, when the file was refused.
    if (saveRefused_) {
        saveError_ = "something that is not a settings file is in its place";
        return false;
    }
    const std::string dir = std::filesystem::path(filePath_).parent_path().string();
    if (!dir.empty() && !files::DirectoryExists(dir) && !files::CreateDirectory(dir)) {
        saveError_ = "its folder cannot be made";
        return false;
    }
    std::string why;
    if (!files::TryWriteText(filePath_, DumpJson(ToJson(), 2) + "\n", &why)) {
        // Retries while the cause lasts say nothing new.
        if (why != saveError_) Log::Error("Could not write " + filePath_ + " (" + why + ")");
        saveError_ = std::move(why);
        return false;
    }
    saveError_.clear();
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
    ordered_json doc = ordered_json::object();
    for (const SettingEntry& e : entries_) {
        ordered_json value;
        if (const int* i = std::get_if<int>(&e.value)) value = *i;
        if (const float* f = std::get_if<float>(&e.value)) value = FloatValue(*f);
        if (const std::string* s = std::get_if<std::string>(&e.value)) value = *s;
        AppendNewMember(doc, e.key, {{"type", TypeName(e.Type())}, {"value", std::move(value)}});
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
