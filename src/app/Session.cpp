#include "app/Session.h"

#include <ctime>

#include "content/MapTools.h"
#include "content/Scenes.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Log.h"
#include "platform/core/QuoteText.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/io/Files.h"
#include "platform/jobs/JobSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/services/LocalServices.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTextInput.h"
#include "voxel/data/VoxelParser.h"

#ifndef TY_ASSET_BUILD_DIR
#define TY_ASSET_BUILD_DIR ""
#endif

namespace ty::app {

SessionOptions ReplaySessionOptions(const std::optional<std::string>& dataDir) {
    SessionOptions so;
    so.dataDir = dataDir;
    so.headless = true;
    so.jobs.runInline = true;
    so.jobs.workerCount = 0;
    return so;
}
namespace {
constexpr const char* kWidthKey = "WindowWidth";
constexpr const char* kHeightKey = "WindowHeight";
// A stored size outside these reads as the default size.
constexpr int kMinWindowSide = 320;
constexpr int kMaxWindowSide = 16384;
}  // namespace

Session::Session(const SessionOptions& options) {
    paths_ = DataPaths::Resolve(options.dataDir, TY_ASSET_BUILD_DIR);
    if (!paths_.CreateWritableDirs())
        Log::Warning("could not create the data folders under " +
                     QuoteText(paths_.persistentDataDir));
    files::ConfineWrites({paths_.persistentDataDir, paths_.settingsDir});
    settings_ = std::make_unique<SettingsStore>(paths_.SettingsFile());
    if (!options.headless) {
        WindowSettings ws;
        ws.width = options.width > 0
                       ? options.width
                       : settings_->GetIntInRange(kWidthKey, kMinWindowSide, kMaxWindowSide, 1280);
        ws.height = options.height > 0
                        ? options.height
                        : settings_->GetIntInRange(kHeightKey, kMinWindowSide, kMaxWindowSide, 720);
        std::string err;
        window_ = Window::Create(ws, &err);
        if (!window_) {
            error_ = "cannot open the game window: " + err;
            return;
        }
    }
    engine_ = std::make_unique<Engine>(options.seed);
    engine_->SetSettings(settings_.get());
    Engine& e = *engine_;
    JobSystem::Configure(e, options.jobs);
    VoxelParser::SetPackageDataFolder(e, paths_.packageDataDir);
    content::UseMapFolders(e, paths_);
    e.frameStats().SetJobClock([&e] { return JobSystem::Of(e).BusyNanoseconds(); });
    // Frame hooks run in this order: input first, the renderer last.
    // First, so advertising notifications reach the game before anything else runs.
    e.AddSystem(MakeLocalServices(options.adsMode, paths_.AnalyticsFile(), options.seed));
    Input* input =
        e.AddSystem(std::make_unique<Input>(window_ ? MakeSdlInputBackend(*window_) : nullptr));
    e.AddSystem(std::make_unique<SoundSystem>(options.headless ? AudioBackendKind::Null
                                                               : AudioBackendKind::Auto));
    PhysicsWorld::Get(e);
    TweenSystem::Get(e);
    UiSystem* ui = e.AddSystem(std::make_unique<UiSystem>(e));
    // Headless runs paint no interface, so they skip building its font atlas.
    RendererOptions renderOptions;
    renderOptions.ui = window_ != nullptr;
    // Map thumbnails are real pictures in headless runs too.
    renderOptions.offscreenWhenHeadless = true;
    renderer_ = e.AddSystem(std::make_unique<Renderer>(window_.get(), renderOptions));
    if (window_) {
        ui->SetPointerSource(PointerSourceFrom(*input));
        ImGuiPainterOptions po;
        Renderer* r = renderer_;
        po.font = [r](float size, bool bold) { return r->Font(size, bold); };
        po.sprite = [r, &e](std::string_view name) { return r->SpriteTexture(e, name); };
        ui->SetPainter(MakeImGuiPainter(po));
        renderer_->AddOverlay([ui] { ui->Paint(); });
        ConnectTextInput(*window_, *ui);
    }
    content::RegisterScenes(e);
}

void Session::HandleWindowKeys() {
    if (!window_) return;
    Input* input = engine_->GetSystem<Input>();
    if (!input) return;
    if (input->GetKeyDown(Key::F11)) window_->ToggleFullscreen();
    if (input->GetKeyDown(Key::F12)) {
        std::string dir = paths_.persistentDataDir + "/screenshots";
        files::CreateDirectory(dir);
        std::time_t now = std::time(nullptr);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
        std::string path =
            dir + "/tumbleyard-" + stamp + "-" + std::to_string(++screenshotCount_) + ".png";
        if (renderer_->RequestScreenshot(path)) Log::Info("screenshot: " + path);
    }
    if (!window_->fullscreen()) {
        if (settings_->GetInt(kWidthKey, 1280) != window_->width())
            settings_->SetInt(kWidthKey, window_->width());
        if (settings_->GetInt(kHeightKey, 720) != window_->height())
            settings_->SetInt(kHeightKey, window_->height());
    }
}

Session::~Session() {
    // Components may write settings while they are torn down.
    engine_.reset();
    // The input backend and the renderer were given this window, so it goes only after the engine
    // that owns them.
    window_.reset();
    // Saving last catches what was written during teardown. It also runs when the window failed to
    // open, since settings_ is created before that.
    settings_->Save();
}

}  // namespace ty::app
