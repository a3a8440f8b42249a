#pragma once
// One running game: the engine with its systems, the data folders, the
// settings store and, when not headless, the window. The command line and the
// tests build sessions the same way.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/io/DataPaths.h"
#include "platform/io/SettingsStore.h"
#include "platform/jobs/JobSystem.h"
#include "platform/services/SdkServices.h"

namespace ty {
class Window;
class Renderer;
}  // namespace ty

namespace ty::app {

struct SessionOptions {
    std::optional<std::string> dataDir;
    uint32_t seed = 1;
    bool headless = true;
    AdsMode adsMode = AdsMode::Local;
    // How the engine's worker jobs run.
    JobSettings jobs;
    // Window size; the stored one when unset.
    int width = 0;
    int height = 0;
};

// Headless, with jobs run inline where they are scheduled: a recording plays back exactly
// as its run was stepped (the off-screen export draws through EGL all the same).
SessionOptions ReplaySessionOptions(const std::optional<std::string>& dataDir);

class Session {
public:
    // Check ok() after construction: a window that cannot open leaves the session unusable.
    explicit Session(const SessionOptions& options);
    ~Session();
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    Engine& engine() { return *engine_; }
    SettingsStore& settings() { return *settings_; }
    const DataPaths& paths() const { return paths_; }
    // Null when headless.
    Window* window() const { return window_.get(); }
    Renderer* renderer() const { return renderer_; }

    // F11 and F12 and the remembered window size; call once per frame after Engine::Frame.
    void HandleWindowKeys();

private:
    DataPaths paths_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Engine> engine_;
    Renderer* renderer_ = nullptr;
    std::string error_;
    int screenshotCount_ = 0;
};

}  // namespace ty::app
