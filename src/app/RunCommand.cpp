#include "app/RunCommand.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/ActionLedger.h"
#include "app/RunMeter.h"
#include "app/Script.h"
#include "app/ScriptActions.h"
#include "app/Session.h"
#include "app/TimingReport.h"
#include "content/GameScriptHooks.h"
#include "content/MapTools.h"
#include "content/Replays.h"
#include "platform/core/Log.h"
#include "platform/core/NumberArgument.h"
#include "platform/core/QuoteText.h"
#include "platform/core/ScriptHooks.h"
#include "platform/core/WallClock.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/SettingsStore.h"
#include "platform/jobs/JobSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace ty::app {

namespace {

// A script is a short text; anything bigger is not one.
constexpr size_t kMaxScriptBytes = 1 << 20;

// Loads the script and checks every line against the known actions; prints the problem and returns
// false.
bool LoadScript(const RunOptions& o, const ScriptHooks& hooks, std::vector<ScriptAction>& script) {
    if (!o.scriptPath) return true;
    const std::string where = "tumbleyard: " + QuoteText(*o.scriptPath) + ": ";
    std::string err;
    auto text = files::ReadText(*o.scriptPath, &err, kMaxScriptBytes);
    if (!text) {
        std::cerr << "tumbleyard: cannot read script " << QuoteText(*o.scriptPath) << ": " << err
                  << "\n";
        return false;
    }
    if (!ParseScript(*text, script, err)) {
        std::cerr << where << err << "\n";
        return false;
    }
    for (auto& a : script) {
        const ActionDef* def = hooks.FindAction(a.name);
        int n = static_cast<int>(a.args.size());
        if (!def) {
            std::cerr << where << "line " << a.line << ": unknown action " << QuoteText(a.name)
                      << "\n";
            return false;
        }
        if (n < def->minArgs || (def->maxArgs >= 0 && n > def->maxArgs)) {
            std::cerr << where << "line " << a.line << ": usage: at SECONDS " << def->usage << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int RunScene(const RunOptions& o) {
    std::vector<ScriptAction> script;
    ScriptHooks hooks;
    AddEngineActions(hooks);
    content::RegisterGameScriptHooks(hooks);
    if (!LoadScript(o, hooks, script)) return 2;

    LogCapture capture(kReportKeepLast);
    SessionOptions so;
    so.dataDir = o.dataDir;
    so.seed = o.seed;
    so.headless = o.headless;
    so.adsMode = o.ads;
    if (o.screenshotPath && o.headless) {
        std::cerr << "tumbleyard: --screenshot needs a window; drop --headless (use xvfb-run "
                     "without a display)\n";
        return 2;
    }
    // Repeatable runs: worker jobs finish inside the call that schedules them.
    const int workers = o.threads.value_or(o.headless ? 0 : -1);
    so.jobs.runInline = workers == 0;
    so.jobs.workerCount = std::max(workers, 0);
    Session session(so);
    if (!session.ok()) {
        std::cerr << "tumbleyard: " << session.error() << "\n";
        return 1;
    }
    Engine& engine = session.engine();
    if (o.clock) WallClockOf(engine).Pin(*o.clock, engine.time().unscaledTime);
    std::string scene = o.scene;
    std::string notice;
    bool noticeIsProblem = false;
    // The map named may be a shipped one that no menu has installed yet; an import
    // must see the shipped names it may not take.
    if (o.mapName || o.openPath) content::InstallShippedMaps(engine);
    if (o.openPath) {
        content::MapImport m = content::ImportMapFile(engine, *o.openPath);
        std::cerr << "tumbleyard: " << m.message << "\n";
        if (m.ok) {
            content::ChooseMap(engine, m.mapName);
            scene = m.scene;
        } else if (o.headless || scene.empty()) {
            // Nobody to show a notice to, or no scene to go on with.
            return 1;
        }
        notice = m.message;
        noticeIsProblem = !m.ok;
    }
    if (o.mapName) content::ChooseMap(engine, *o.mapName);
    if (!engine.HasScene(scene)) {
        std::cerr << "tumbleyard: unknown scene " << QuoteText(scene) << "\n";
        return 2;
    }
    engine.LoadSceneNow(scene);
    if (!notice.empty()) content::ShowNotice(notice, noticeIsProblem);

    const int totalFrames = RunFrameCount(o);
    ActionLedger done;
    size_t next = 0;
    int frame = 0;
    double simTime = 0.0;
    bool shotRequested = false;
    auto runDue = [&]() {
        while (next < script.size() && script[next].at <= simTime + 1e-9) {
            const ScriptAction& a = script[next++];
            std::string err;
            bool ok = hooks.FindAction(a.name)->run(engine, a.args, err);
            nlohmann::ordered_json j;
            j["at"] = a.at;
            j["frame"] = frame;
            j["action"] = a.name;
            j["args"] = a.args;
            j["ok"] = ok;
            if (!ok) {
                j["error"] = err;
                Log::Warning("script line " + std::to_string(a.line) + ": " + QuoteText(a.name) +
                             ": " + err);
            }
            done.Add(std::move(j));
        }
    };
    Window* window = session.window();
    auto wallStart = std::chrono::steady_clock::now();
    // Windowed runs measure themselves in windows of 10 s of run time.
    std::optional<RunMeter> meter;
    if (window) meter.emplace(engine, 10.0);
    // A watcher of a long run reads a line every 10 s of wall time.
    std::optional<RunMeter> wallMeter;
    if (window && o.meterPath) wallMeter.emplace(engine, 10.0, MeterClock::Wall, *o.meterPath);
    if (wallMeter && !wallMeter->linesOk()) {
        std::cerr << "tumbleyard: cannot write the meter lines to " << QuoteText(*o.meterPath)
                  << "\n";
        return 1;
    }
    for (; frame < totalFrames && !engine.quitRequested(); ++frame) {
        if (window && window->quitRequested()) break;
        runDue();
        if (o.screenshotPath && !shotRequested && simTime + 1e-9 >= o.screenshotAt) {
            shotRequested = session.renderer()->RequestScreenshot(*o.screenshotPath);
        }
        engine.Frame(o.frameDt);
        session.HandleWindowKeys();
        simTime = (frame + 1) * o.frameDt;
        if (meter) meter->AfterFrame(frame + 1, simTime, o.frameDt);
        if (wallMeter) wallMeter->AfterFrame(frame + 1, simTime, o.frameDt);
    }
    double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    runDue();
    if (o.screenshotPath && !shotRequested) {
        session.renderer()->RequestScreenshot(*o.screenshotPath);
        engine.Frame(o.frameDt);
        shotRequested = true;
    }
    if (o.recordPath) {
        std::string err;
        if (!content::SaveLastReplay(engine, *o.recordPath, err)) {
            std::cerr << "tumbleyard: " << err << "\n";
            return 1;
        }
    }
    if (o.screenshotPath && !session.renderer()->lastScreenshotOk()) {
        std::cerr << "tumbleyard: the screenshot could not be written to "
                  << QuoteText(*o.screenshotPath) << "\n";
        return 1;
    }

    if (o.reportPath) {
        nlohmann::ordered_json r;
        r["scene"] = engine.activeScene().name();
        r["frames"] = frame;
        r["seconds"] = simTime;
        r["gameSeconds"] = engine.time().time;
        r["seed"] = o.seed;
        // Wall-clock figures: they differ from run to run, unlike everything else here.
        r["wallSeconds"] = wallSeconds;
        r["fps"] = wallSeconds > 0 ? frame / wallSeconds : 0.0;
        r["timing"] = TimingJson(engine.frameStats());
        if (auto* world = engine.GetSystem<PhysicsWorld>()) {
            const PhysicsWorld::BodyCounts c = world->CountDynamicBodies();
            r["bodies"] = {{"awake", c.awake}, {"asleep", c.asleep}, {"total", c.total}};
        }
        // Frame rate, mean physics step and loose bodies over each 10 s of the run.
        if (meter) r["windows"] = meter->TakeWindows();
        // Counts of the whole run; the lists hold only its last actions and lines.
        r["actionCount"] = done.count();
        r["actionFailures"] = done.failures();
        r["actions"] = done.KeptJson();
        hooks.WriteReport(engine, r);
        if (engine.settings()) r["settings"] = engine.settings()->ToJson();
        nlohmann::ordered_json log = nlohmann::ordered_json::array();
        for (auto& l : capture.Lines())
            log.push_back(std::string(Log::LevelName(l.level)) + ": " + l.text);
        r["log"] = std::move(log);
        nlohmann::ordered_json counts;
        for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
            counts[Log::LevelName(l)] = capture.Written(l);
        r["logCounts"] = std::move(counts);
        std::string text = DumpJson(r, 2) + "\n";
        if (*o.reportPath == "-") {
            std::fwrite(text.data(), 1, text.size(), stdout);
        } else if (!files::WriteText(*o.reportPath, text)) {
            std::cerr << "tumbleyard: cannot write the report to " << QuoteText(*o.reportPath)
                      << "\n";
            return 1;
        }
    }
    return done.failures() > 0 ? 1 : 0;
}

namespace {
// Ctrl+C or a polite kill ends the game loop, so settings are still saved.
volatile std::sig_atomic_t g_stopRequested = 0;
// Little is allowed inside a signal handler. Setting this flag is, and the loop in Play sees it on
// its next pass.
void RequestStop(int) { g_stopRequested = 1; }
}  // namespace

int Play(const std::string& scene, const std::optional<std::string>& dataDir) {
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    SessionOptions so;
    so.dataDir = dataDir;
    so.seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    so.headless = false;
    Session session(so);
    if (!session.ok()) {
        std::cerr << "tumbleyard: " << session.error() << "\n";
        return 1;
    }
    Engine& engine = session.engine();
    if (!engine.LoadSceneNow(scene)) return 1;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!engine.quitRequested() && !session.window()->quitRequested() && !g_stopRequested) {
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        engine.Frame(std::min(dt, 0.1));
        session.HandleWindowKeys();
        int target = engine.time().targetFrameRate;
        if (target > 0) {
            auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(1.0 / target));
            std::this_thread::sleep_until(frameEnd);
        }
    }
    engine.Quit();
    return 0;
}

}  // namespace ty::app
