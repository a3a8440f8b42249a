#pragma once
// Where the game keeps its files. Persistent data (maps) and settings are
// writable and per user; package data (fonts, sounds, models, default maps)
// is read-only and ships with the program. Resolved once at start-up by the
// app and handed down; nothing below the app reads the environment itself.
#include <optional>
#include <string>

namespace ty {

struct DataPaths {
    std::string persistentDataDir;
    std::string settingsDir;
    std::string packageDataDir;

    // Data and settings: an explicit override (the --data-dir flag), else
    // $TUMBLEYARD_DATA_DIR, puts them at DIR/data and DIR/settings; otherwise
    // $XDG_DATA_HOME/tumbleyard and $XDG_CONFIG_HOME/tumbleyard, falling back
    // to ~/.local/share and ~/.config. Package data: $TUMBLEYARD_ASSET_DIR,
    // else "assets" beside the executable when it exists, else
    // `compiledAssetDir` when given. Creates nothing; all paths are absolute.
    static DataPaths Resolve(std::optional<std::string> dataDirOverride,
                             std::string compiledAssetDir = "");

    // The settings store's file inside settingsDir.
    std::string SettingsFile() const;
    // The analytics events of the desktop's analytics stand-in, in persistentDataDir.
    std::string AnalyticsFile() const;

    // Creates the two writable directories; false (logged) when one cannot be.
    bool CreateWritableDirs() const;
};

}  // namespace ty
