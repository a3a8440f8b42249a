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

const char* RunUsage() {
    return "  tumbleyard run --scene NAME [options]\n"
           "      --headless                  no window, no sound (repeatable runs)\n"
           "      --seconds S | --frames N    how long to run (default 10 s; at most 86400 s,\n"
           "                                  10000000 frames)\n"
           "      --script FILE               timed actions, lines of: at SECONDS ACTION ARGS...\n"
           "      --seed N                    seed for every random source (default 1)\n"
           "      --data-dir DIR              keep maps and settings under DIR (also "
           "TUMBLEYARD_DATA_DIR)\n"
           "      --report FILE|-             write a JSON report of the run\n"
           "      --record FILE               write the last ragdoll run as a replay (exit 1\n"
           "                                  when there was none)\n"
           "      --frame-dt SECONDS          fixed frame step (default 1/60, 0.0001 to 1)\n"
           "      --screenshot FILE --at S    save a PNG of the screen at S seconds\n"
           "      --ads off|local|fail-load|fail-display\n"
           "                                  advertising: none, the game's own (default), every\n"
           "                                  load failing, or every display failing\n"
           "      --threads N                 N job workers, 0 to 64 (default 0 = inline when\n"
           "                                  headless, so a seed repeats the run exactly)\n"
           "      --map NAME                  open the scene's map NAME (a file of its folder)\n"
           "      --open FILE                 import a shared .level file into its scene's folder\n"
           "                                  and open it there (--scene may be left out); a file\n"
           "                                  that fails the check is refused: exit 1 headless,\n"
           "                                  a notice in a window, where the game goes on\n"
           "      --clock YYYY-MM-DDTHH:MM:SS  the rewards' wall clock (local time) starts here\n"
           "                                  and runs with the run's own time\n"
           "      --meter FILE                with a window: write the frame rate and memory of\n"
           "                                  each 10 s of wall time to FILE as a JSON line\n"
           "      --help                      this text\n";
}

bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& o, std::string& error) {
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            o.help = true;
            return true;
        }
    }
    const NumberRange seconds{0, kMaxRunSeconds};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        // The value of flag `a` as a number in `range`.
        auto number = [&](const NumberRange& range) -> std::optional<double> {
            std::string v;
            if (!value(v)) return std::nullopt;
            auto n = ParseNumber(v, range, error);
            if (!n) error = a + " " + error;
            return n;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            o.scene = v;
        } else if (a == "--seconds") {
            auto s = number(seconds);
            if (!s) return false;
            o.seconds = *s;
        } else if (a == "--frames") {
            auto n = number({0, kMaxRunFrames, true});
            if (!n) return false;
            o.frames = static_cast<int>(*n);
        } else if (a == "--script") {
            if (!value(v)) return false;
            o.scriptPath = v;
        } else if (a == "--seed") {
            auto n = number({0, 4294967295.0, true});
            if (!n) return false;
            o.seed = static_cast<uint32_t>(*n);
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            o.dataDir = v;
        } else if (a == "--report") {
            if (!value(v)) return false;
            o.reportPath = v;
        } else if (a == "--record") {
            if (!value(v)) return false;
            o.recordPath = v;
        } else if (a == "--meter") {
            if (!value(v)) return false;
            o.meterPath = v;
        } else if (a == "--frame-dt") {
            auto dt = number({kMinFrameDt, 1});
            if (!dt) return false;
            o.frameDt = *dt;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            o.screenshotPath = v;
        } else if (a == "--threads") {
            auto n = number({0, kMaxRunThreads, true});
            if (!n) return false;
            o.threads = static_cast<int>(*n);
        } else if (a == "--at") {
            auto s = number(seconds);
            if (!s) return false;
            o.screenshotAt = *s;
        } else if (a == "--map") {
            if (!value(v)) return false;
            o.mapName = v;
        } else if (a == "--open") {
            if (!value(v)) return false;
            o.openPath = v;
        } else if (a == "--clock") {
            if (!value(v)) return false;
            auto t = ParseLocalTime(v);
            if (!t) {
                error =
                    "--clock needs a local date-time like 2026-01-31T18:30:00, got " + QuoteText(v);
                return false;
            }
            o.clock = *t;
        } else if (a == "--ads") {
            if (!value(v)) return false;
            auto mode = ParseAdsMode(v);
            if (!mode) {
                error = "--ads needs off, local, fail-load or fail-display, got '" + v + "'";
                return false;
            }
            o.ads = *mode;
        } else {
            error = "unknown option " + QuoteText(a) + " (see tumbleyard run --help)";
            return false;
        }
    }
    if (o.meterPath && o.headless) {
        error = "--meter needs a window; drop --headless";
        return false;
    }
    if (o.mapName && o.openPath) {
        error = "give --map or --open, not both";
        return false;
    }
    if (o.scene.empty() && !o.openPath) {
        error = "run needs --scene NAME";
        return false;
    }
    if (o.seconds && o.frames) {
        error = "give --seconds or --frames, not both";
        return false;
    }
    if (o.seconds && std::llround(*o.seconds / o.frameDt) > kMaxRunFrames) {
        error = "--seconds at this --frame-dt makes " +
                std::to_string(std::llround(*o.seconds / o.frameDt)) +
                " frames, more than the limit of " + std::to_string(kMaxRunFrames);
        return false;
    }
    return true;
}

int RunFrameCount(const RunOptions& o) {
    if (o.frames) return *o.frames;
    return static_cast<int>(std::llround((o.seconds ? *o.seconds : 10.0) / o.frameDt));
}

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
