#pragma once
// The persistent key-value store of ints, floats and strings that settings
// controls, the high score and the shop's timers live in. One key holds one
// value of one type; setting a key with another type replaces it. Reading a
// key as the wrong type gives the caller's default, as if it were absent.
//
// Set* only changes memory; Save() writes the whole store to its file, and the
// destructor saves when something changed since. A missing file is an empty
// store; an unreadable or corrupt one is logged, read as empty and left on
// disk untouched until the next Save(). Main thread only.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ty {

enum class SettingType { Int, Float, String };

struct SettingEntry {
    std::string key;
    std::variant<int, float, std::string> value;  // index matches SettingType

    SettingType Type() const { return static_cast<SettingType>(value.index()); }
};

class SettingsStore {
public:
    // Memory only: Save() succeeds and writes nothing.
    SettingsStore() = default;
    // Loads `filePath` now; the file need not exist yet.
    explicit SettingsStore(std::string filePath);
    ~SettingsStore();
    SettingsStore(SettingsStore&& other) noexcept;
    SettingsStore& operator=(SettingsStore&& other) noexcept;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    std::optional<SettingType> TypeOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file atomically (creating its folder); false, logged, when it
    // cannot, in which case the old file stays and the store stays dirty.
    bool Save();
    bool IsDirty() const { return dirty_; }
    const std::string& FilePath() const { return filePath_; }

    // In insertion order.
    std::vector<std::string> Keys() const;
    const std::vector<SettingEntry>& Entries() const { return entries_; }
    // The file's form: {"key": {"type": "int", "value": 12}, ...}, in insertion order.
    nlohmann::ordered_json ToJson() const;

    static const char* TypeName(SettingType type);

private:
    void Load();
    const SettingEntry* Find(std::string_view key) const;
    void Set(std::string_view key, std::variant<int, float, std::string> value);

    std::string filePath_;
    std::vector<SettingEntry> entries_;
    bool dirty_ = false;
};

}  // namespace ty
