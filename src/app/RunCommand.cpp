#include "app/RunCommand.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/GameActions.h"
#include "app/Report.h"
#include "app/RunMeter.h"
#include "app/Script.h"
#include "app/ScriptActions.h"
#include "app/Session.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/jobs/JobSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace ty::app {
namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& o, std::string& error) {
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
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            o.scene = v;
        } else if (a == "--seconds") {
            double s;
            if (!value(v)) return false;
            if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0) {
                error = "--seconds needs a number of seconds >= 0, got '" + v + "'";
                return false;
            }
            o.seconds = s;
        } else if (a == "--frames") {
            int n;
            if (!value(v)) return false;
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames needs a whole number >= 0, got '" + v + "'";
                return false;
            }
            o.frames = n;
        } else if (a == "--script") {
            if (!value(v)) return false;
            o.scriptPath = v;
        } else if (a == "--seed") {
            uint32_t s;
            if (!value(v)) return false;
            if (!ParseNumber(v, s)) {
                error = "--seed needs a whole number, got '" + v + "'";
                return false;
            }
            o.seed = s;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            o.dataDir = v;
        } else if (a == "--report") {
            if (!value(v)) return false;
            o.reportPath = v;
        } else if (a == "--frame-dt") {
            double dt;
            if (!value(v)) return false;
            if (!ParseNumber(v, dt) || !std::isfinite(dt) || dt <= 0 || dt > 1) {
                error = "--frame-dt needs seconds in (0, 1], got '" + v + "'";
                return false;
            }
            o.frameDt = dt;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            o.screenshotPath = v;
        } else if (a == "--at") {
            double s;
            if (!value(v)) return false;
            if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0) {
                error = "--at needs a time in seconds, got '" + v + "'";
                return false;
            }
            o.screenshotAt = s;
        } else {
            error = "unknown option '" + a + "' (see tumbleyard --help)";
            return false;
        }
    }
    if (o.scene.empty()) {
        error = "run needs --scene NAME";
        return false;
    }
    if (o.seconds && o.frames) {
        error = "give --seconds or --frames, not both";
        return false;
    }
    return true;
}

namespace {

// Loads the script and checks every line against the known actions; prints the problem and returns false.
bool LoadScript(const RunOptions& o, const ScriptActions& actions, std::vector<ScriptAction>& script) {
    if (!o.scriptPath) return true;
    std::string err;
    auto text = files::ReadText(*o.scriptPath, &err);
    if (!text) {
        std::cerr << "tumbleyard: cannot read script " << *o.scriptPath << ": " << err << "\n";
        return false;
    }
    if (!ParseScript(*text, script, err)) {
        std::cerr << "tumbleyard: " << *o.scriptPath << ": " << err << "\n";
        return false;
    }
    for (auto& a : script) {
        const ActionSpec* def = actions.Find(a.name);
        int n = static_cast<int>(a.args.size());
        if (!def) {
            std::cerr << "tumbleyard: " << *o.scriptPath << ": line " << a.line << ": unknown action '" << a.name
                      << "'\n";
            return false;
        }
        if (n < def->minArgs || (def->maxArgs >= 0 && n > def->maxArgs)) {
            std::cerr << "tumbleyard: " << *o.scriptPath << ": line " << a.line << ": usage: at SECONDS "
                      << def->usage << "\n";
            return false;
        }
    }
    return true;
}

void EnsureGameReportFields() {
    static bool added = false;
    if (!added) {
        AddGameReportFields();
        added = true;
    }
}

}  // namespace

int RunScene(const RunOptions& o) {
    std::vector<ScriptAction> script;
    ScriptActions actions;
    AddGameActions(actions);
    EnsureGameReportFields();
    if (!LoadScript(o, actions, script)) return 2;

    LogCapture capture;
    SessionOptions so;
    so.dataDir = o.dataDir;
    so.seed = o.seed;
    so.headless = o.headless;
    if (o.screenshotPath && o.headless) {
        std::cerr << "tumbleyard: --screenshot needs a window; drop --headless (use xvfb-run without a display)\n";
        return 2;
    }
    // Repeatable runs: worker jobs finish inside the frame that schedules them.
    JobSystem::SetRunInline(o.headless);
    Session session(so);
    if (!session.ok()) {
        std::cerr << "tumbleyard: " << session.error() << "\n";
        return 1;
    }
    Engine& engine = session.engine();
    if (!engine.HasScene(o.scene)) {
        std::cerr << "tumbleyard: unknown scene '" << o.scene << "'\n";
        return 2;
    }
    engine.LoadSceneNow(o.scene);

    int totalFrames = o.frames ? *o.frames
                               : static_cast<int>(std::llround((o.seconds ? *o.seconds : 10.0) / o.frameDt));
    nlohmann::ordered_json done = nlohmann::ordered_json::array();
    size_t next = 0;
    int frame = 0;
    double simTime = 0.0;
    int failures = 0;
    bool shotRequested = false;
    auto runDue = [&]() {
        while (next < script.size() && script[next].at <= simTime + 1e-9) {
            const ScriptAction& a = script[next++];
            std::string err;
            bool ok = actions.Find(a.name)->run(engine, a.args, err);
            nlohmann::ordered_json j;
            j["at"] = a.at;
            j["frame"] = frame;
            j["action"] = a.name;
            j["args"] = a.args;
            j["ok"] = ok;
            if (!ok) {
                j["error"] = err;
                Log::Warning("script line " + std::to_string(a.line) + ": " + a.name + ": " + err);
                ++failures;
            }
            done.push_back(std::move(j));
        }
    };
    Window* window = session.window();
    auto wallStart = std::chrono::steady_clock::now();
    // Windowed runs measure themselves in windows of 10 s of run time.
    std::optional<RunMeter> meter;
    if (window) meter.emplace(engine, 10.0);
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
    }
    double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    runDue();
    if (o.screenshotPath && !shotRequested) {
        session.renderer()->RequestScreenshot(*o.screenshotPath);
        engine.Frame(o.frameDt);
        shotRequested = true;
    }
    if (o.screenshotPath && !session.renderer()->lastScreenshotOk()) {
        std::cerr << "tumbleyard: the screenshot could not be written to " << *o.screenshotPath << "\n";
        return 1;
    }

    if (o.reportPath) {
        nlohmann::ordered_json r;
        r["scene"] = engine.activeScene().name();
        r["frames"] = frame;
        r["seconds"] = simTime;
        r["gameSeconds"] = engine.time().time;
        r["seed"] = o.seed;
        if (window) {
            // Frames drawn per second of wall-clock time, for measuring the renderer.
            r["wallSeconds"] = wallSeconds;
            r["fps"] = wallSeconds > 0 ? frame / wallSeconds : 0.0;
            // Frame rate, mean physics step and loose bodies over each 10 s of the run.
            r["windows"] = meter->TakeWindows();
        }
        r["actions"] = std::move(done);
        for (auto& field : ReportFields()) field(engine, r);
        nlohmann::ordered_json log = nlohmann::ordered_json::array();
        for (auto& l : capture.Lines()) log.push_back(std::string(Log::LevelName(l.level)) + ": " + l.text);
        r["log"] = std::move(log);
        std::string text = DumpJson(r, 2) + "\n";
        if (*o.reportPath == "-") {
            std::fwrite(text.data(), 1, text.size(), stdout);
        } else if (!files::WriteText(*o.reportPath, text)) {
            std::cerr << "tumbleyard: cannot write the report to " << *o.reportPath << "\n";
            return 1;
        }
    }
    return failures > 0 ? 1 : 0;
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
            auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
            std::this_thread::sleep_until(frameEnd);
        }
    }
    engine.Quit();
    return 0;
}

}  // namespace ty::app
