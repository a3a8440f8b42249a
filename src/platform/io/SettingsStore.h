#pragma once
// The persistent key-value store of ints, floats and strings that settings
// controls, the high score and the shop's timers live in. One key holds one
// value of one type; setting a key with another type replaces it. Reading a
// key as the wrong type gives the caller's default, as if it were absent.
//
// Set* only changes memory; Save() writes the whole store to its file when
// something changed, and the destructor saves what is left unsaved.
//
// Loading never loses data and never stops the game; each case is one warning:
// - a missing file is an empty store (the first run);
// - an entry that is not a well-formed value of its type is dropped, naming
//   it, and the others are kept (the file is rewritten without it on save);
// - a file that cannot be parsed at all (or is over kMaxFileBytes) is renamed
//   to "<file>.corrupt-<UTC time>" and the store starts empty;
// - anything else in the file's place (a directory, a FIFO, a device, an
//   unreadable file) is left alone: the store starts empty and never saves
//   over it.
// Temporary files left by interrupted saves are removed when loading.
//
// Values the game acts on are read through Get*InRange / GetSwitch, which
// answer a stored value of the wrong type or out of range with the caller's
// fallback and one warning per key. Main thread only.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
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
    // Larger settings files are refused as corrupt; a hundred thousand keys fit.
    static constexpr size_t kMaxFileBytes = size_t(16) << 20;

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

    // The stored int when it lies in [min, max]; `fallback` when the key is
    // absent, and with one warning (per key, until it is set again) when the
    // value is of another type or out of range. The stored value is kept.
    int GetIntInRange(std::string_view key, int min, int max, int fallback) const;
    // As GetIntInRange; NaN is out of any range.
    float GetFloatInRange(std::string_view key, float min, float max, float fallback) const;
    // An on/off control stored as an int: true for `onValue`, `defaultOn`
    // when absent. Anything else reads as off; a value that is neither state
    // (or not an int) also gets the one warning.
    bool GetSwitch(std::string_view key, int onValue, int offValue, bool defaultOn) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    std::optional<SettingType> TypeOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file atomically (creating its folder) when something changed;
    // false when it cannot (logged) or must not (the file's place held
    // something refused at load), in which case the store stays dirty.
    bool Save();
    bool IsDirty() const { return dirty_; }
    // Why the last Save() failed; empty after one that worked.
    const std::string& saveError() const { return saveError_; }
    const std::string& FilePath() const { return filePath_; }

    // In insertion order.
    std::vector<std::string> Keys() const;
    const std::vector<SettingEntry>& Entries() const { return entries_; }
    // The file's form: {"key": {"type": "int", "value": 12}, ...}, in insertion order.
    nlohmann::ordered_json ToJson() const;

    static const char* TypeName(SettingType type);

private:
    void Load();
    void SetAside(const std::string& why);
    const SettingEntry* Find(std::string_view key) const;
    void Set(std::string_view key, std::variant<int, float, std::string> value);
    void WarnUnusable(const SettingEntry& entry, const std::string& expected,
                      const std::string& fallback) const;
    void ForgetWarning(std::string_view key);

    std::string filePath_;
    std::vector<SettingEntry> entries_;
    bool dirty_ = false;
    // Set when the file's place holds something Save() must not replace.
    bool saveRefused_ = false;
    std::string saveError_;
    mutable std::set<std::string, std::less<>> warnedKeys_;
};

}  // namespace ty
