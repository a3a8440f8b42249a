#pragma once
// One running game: the engine with its systems, the data folders and the
// settings store. The command line and the tests build sessions the same way.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/io/DataPaths.h"
#include "platform/io/SettingsStore.h"

namespace ty::app {

struct SessionOptions {
    std::optional<std::string> dataDir;
    uint32_t seed = 1;
    bool headless = true;
};

class Session {
public:
    explicit Session(const SessionOptions& options);
    ~Session();
    Engine& engine() { return *engine_; }
    SettingsStore& settings() { return *settings_; }
    const DataPaths& paths() const { return paths_; }

private:
    DataPaths paths_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace ty::app
