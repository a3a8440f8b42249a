#pragma once
// Measures a windowed run in windows of run time: frame rate, processor time
// per frame (renderer threads included), mean physics step and the loose
// bodies awake at each window's end. Timings differ from run to run, so only
// windowed runs report them. Each window also holds the process's memory, and
// may be written as one JSON line to a file as it closes, for a watcher to read
// while the run goes on; such a watcher wants windows of wall time instead.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/physics/PhysicsWorld.h"

namespace ty {
class Engine;
}

namespace ty::app {

// What a window's length is counted in.
enum class MeterClock { Run, Wall };

class RunMeter {
public:
    // `linesPath` empty: no lines written.
    RunMeter(Engine& engine, double windowSeconds, MeterClock clock = MeterClock::Run,
             const std::string& linesPath = {});
    ~RunMeter();
    RunMeter(const RunMeter&) = delete;
    RunMeter& operator=(const RunMeter&) = delete;
    // False when the lines file could not be opened.
    bool linesOk() const { return linesPathEmpty_ || lines_ != nullptr; }
    // After each frame: `framesDone` frames have run, reaching `runSeconds` of run time.
    void AfterFrame(int framesDone, double runSeconds, double frameSeconds);
    // The windows closed so far, oldest first.
    nlohmann::ordered_json TakeWindows() { return std::move(windows_); }

private:
    struct Mark {
        int frames = 0;
        std::chrono::steady_clock::time_point wall;
        std::clock_t cpu = 0;
        PhysicsWorld::StepClock steps;
    };
    Mark Now(int framesDone) const;

    Engine& engine_;
    double windowSeconds_;
    MeterClock clock_;
    Mark start_;
    nlohmann::ordered_json windows_ = nlohmann::ordered_json::array();
    bool linesPathEmpty_;
    std::FILE* lines_ = nullptr;
};

}  // namespace ty::app
