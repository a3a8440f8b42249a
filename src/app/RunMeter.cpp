#include "app/RunMeter.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace ty::app {

RunMeter::RunMeter(Engine& engine, double windowSeconds)
    : engine_(engine), windowSeconds_(windowSeconds), start_(Now(0)) {}

RunMeter::Mark RunMeter::Now(int framesDone) const {
    Mark m{framesDone, std::chrono::steady_clock::now(), std::clock(), {}};
    if (auto* world = engine_.GetSystem<PhysicsWorld>()) m.steps = world->stepClock();
    return m;
}

void RunMeter::AfterFrame(int framesDone, double runSeconds, double frameSeconds) {
    const double eps = 1e-9;
    if (std::floor(runSeconds / windowSeconds_ + eps) <=
        std::floor((runSeconds - frameSeconds) / windowSeconds_ + eps))
        return;
    const Mark now = Now(framesDone);
    const double wall = std::chrono::duration<double>(now.wall - start_.wall).count();
    const int frames = now.frames - start_.frames;
    const int64_t steps = now.steps.steps - start_.steps.steps;
    nlohmann::ordered_json w;
    w["until"] = runSeconds;
    w["fps"] = wall > 0 ? frames / wall : 0.0;
    w["cpuMsPerFrame"] =
        frames > 0 ? 1000.0 * double(now.cpu - start_.cpu) / CLOCKS_PER_SEC / frames : 0.0;
    w["physicsStepMs"] =
        steps > 0 ? 1000.0 * (now.steps.seconds - start_.steps.seconds) / double(steps) : 0.0;
    if (auto* world = engine_.GetSystem<PhysicsWorld>()) {
        const PhysicsWorld::BodyCounts c = world->CountDynamicBodies();
        w["awake"] = c.awake;
        w["total"] = c.total;
    }
    windows_.push_back(std::move(w));
    start_ = now;
}

}  // namespace ty::app
