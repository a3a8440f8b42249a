#pragma once
// Measures a windowed run in windows of run time: frame rate, processor time
// per frame (renderer threads included), mean physics step and the loose
// bodies awake at each window's end. Timings differ from run to run, so only
// windowed runs report them.
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/physics/PhysicsWorld.h"

namespace ty {
class Engine;
}

namespace ty::app {

class RunMeter {
public:
    RunMeter(Engine& engine, double windowSeconds);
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
    Mark start_;
    nlohmann::ordered_json windows_ = nlohmann::ordered_json::array();
};

}  // namespace ty::app
