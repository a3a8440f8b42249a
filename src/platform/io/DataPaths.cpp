#include "platform/io/DataPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/io/Files.h"

namespace ty {
namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "tumbleyard";

// An empty variable counts as unset.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

std::string Absolute(const fs::path& path) {
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    fs::path normal = (ec ? path : abs).lexically_normal();
    // A trailing slash leaves an empty file name, so "/srv/game/" becomes "/srv/game". The root
    // "/" has no relative part and is kept.
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal.string();
}

// Falls back from $HOME to the user's password entry, then to the current directory, which
// Absolute later expands.
std::string HomeDir() {
    if (auto home = Env("HOME")) return *home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        return pw->pw_dir;
    }
    return ".";
}

// XDG asks to ignore relative values of its variables.
fs::path XdgDir(const char* variable, const char* fallbackUnderHome) {
    if (auto value = Env(variable); value && fs::path(*value).is_absolute()) return *value;
    return fs::path(HomeDir()) / fallbackUnderHome;
}

// Reads the link Linux keeps to the running program. Without /proc the result is nullopt and
// Resolve skips the folder beside the executable.
std::optional<fs::path> ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::nullopt;
    return exe.parent_path();
}

}  // namespace

DataPaths DataPaths::Resolve(std::optional<std::string> dataDirOverride,
                             std::string compiledAssetDir) {
    DataPaths paths;
    std::optional<std::string> root = dataDirOverride;
    // An empty override is treated as not given.
    if (!root || root->empty()) root = Env("TUMBLEYARD_DATA_DIR");
    if (root) {
        paths.persistentDataDir = Absolute(fs::path(*root) / "data");
        paths.settingsDir = Absolute(fs::path(*root) / "settings");
    } else {
        paths.persistentDataDir = Absolute(XdgDir("XDG_DATA_HOME", ".local/share") / kAppFolder);
        paths.settingsDir = Absolute(XdgDir("XDG_CONFIG_HOME", ".config") / kAppFolder);
    }

    std::optional<fs::path> exeDir = ExecutableDir();
    // Taken without checking that it exists, so a wrong value doesn't fall through to the next
    // choice; compiledAssetDir is treated the same way. Only the folder beside the executable is
    // tested.
    if (auto assets = Env("TUMBLEYARD_ASSET_DIR")) {
        paths.packageDataDir = Absolute(*assets);
    } else if (exeDir && files::DirectoryExists((*exeDir / "assets").string())) {
        paths.packageDataDir = Absolute(*exeDir / "assets");
    } else if (!compiledAssetDir.empty()) {
        paths.packageDataDir = Absolute(compiledAssetDir);
    } else {
        // Nothing found: name the place a packaged build would use, so that
        // the first missing asset reports a path that makes sense.
        paths.packageDataDir = Absolute(exeDir ? *exeDir / "assets" : fs::path("assets"));
    }
    return paths;
}

std::string DataPaths::SettingsFile() const {
    return (fs::path(settingsDir) / "settings.json").string();
}

std::string DataPaths::AnalyticsFile() const {
    return (fs::path(persistentDataDir) / "analytics" / "events.jsonl").string();
}

bool DataPaths::CreateWritableDirs() const {
    // Both calls run before the results are combined, so a failure of the first doesn't keep the
    // second directory from being made.
    const bool data = files::CreateDirectory(persistentDataDir);
    const bool settings = files::CreateDirectory(settingsDir);
    return data && settings;
}

}  // namespace ty
