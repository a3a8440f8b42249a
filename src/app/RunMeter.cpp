#include "app/RunMeter.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/ProcessMemory.h"
#include "platform/io/Json.h"
#include "platform/render/Renderer.h"

namespace ty::app {

RunMeter::RunMeter(Engine& engine, double windowSeconds, MeterClock clock,
                   const std::string& linesPath)
    : engine_(engine),
      windowSeconds_(windowSeconds),
      clock_(clock),
      start_(Now(0)),
      linesPathEmpty_(linesPath.empty()) {
    if (!linesPath.empty()) lines_ = std::fopen(linesPath.c_str(), "w");
}

RunMeter::~RunMeter() {
    if (lines_) std::fclose(lines_);
}

RunMeter::Mark RunMeter::Now(int framesDone) const {
    Mark m{framesDone, std::chrono::steady_clock::now(), std::clock(), {}};
    if (auto* world = engine_.GetSystem<PhysicsWorld>()) m.steps = world->stepClock();
    return m;
}

void RunMeter::AfterFrame(int framesDone, double runSeconds, double frameSeconds) {
    const double eps = 1e-9;
    if (clock_ == MeterClock::Run &&
        std::floor(runSeconds / windowSeconds_ + eps) <=
            std::floor((runSeconds - frameSeconds) / windowSeconds_ + eps))
        return;
    if (clock_ == MeterClock::Wall && std::chrono::steady_clock::now() - start_.wall <
                                          std::chrono::duration<double>(windowSeconds_))
        return;
    const Mark now = Now(framesDone);
    const double wall = std::chrono::duration<double>(now.wall - start_.wall).count();
    const int frames = now.frames - start_.frames;
    const int64_t steps = now.steps.steps - start_.steps.steps;
    nlohmann::ordered_json w;
    w["until"] = runSeconds;
    if (clock_ == MeterClock::Wall) w["wallSeconds"] = wall;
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
    const ProcessMemory mem = ReadProcessMemory();
    w["residentMb"] = mem.residentMb;
    w["heapInUseMb"] = mem.heapInUseMb;
    w["heapHeldMb"] = mem.heapHeldMb;
    if (auto* renderer = engine_.GetSystem<Renderer>()) w["gpuMeshes"] = renderer->gpuMeshCount();
    if (lines_) {
        const std::string line = DumpJson(w) + "\n";
        std::fwrite(line.data(), 1, line.size(), lines_);
        std::fflush(lines_);
    }
    windows_.push_back(std::move(w));
    start_ = now;
}

}  // namespace ty::app
