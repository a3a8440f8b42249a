#include "app/Session.h"

#include "content/Scenes.h"
#include "platform/core/Log.h"

#ifndef TY_ASSET_BUILD_DIR
#define TY_ASSET_BUILD_DIR ""
#endif

namespace ty::app {

Session::Session(const SessionOptions& options) {
    paths_ = DataPaths::Resolve(options.dataDir, TY_ASSET_BUILD_DIR);
    if (!paths_.CreateWritableDirs())
        Log::Warning("could not create the data folders under " + paths_.persistentDataDir);
    settings_ = std::make_unique<SettingsStore>(paths_.SettingsFile());
    engine_ = std::make_unique<Engine>(options.seed);
    engine_->SetSettings(settings_.get());
    content::RegisterScenes(*engine_);
}

Session::~Session() {
    // Components may write settings while they are torn down.
    engine_.reset();
    settings_->Save();
}

}  // namespace ty::app
