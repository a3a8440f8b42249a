#include "game/props/TrapLaunches.h"

#include <memory>

#include "game/ragdoll/RagdollController.h"

namespace ty {

TrapLaunches& TrapLaunches::Ensure(Engine& engine) {
    if (auto* s = engine.GetSystem<TrapLaunches>()) return *s;
    return *engine.AddSystem(std::make_unique<TrapLaunches>());
}

void TrapLaunches::Record(Component& trap, RagdollController& r, Vector3 velocity, bool added) {
    auto* self = trap.engine().GetSystem<TrapLaunches>();
    if (!self) return;
    const double now = trap.time().time;
    if (added) {
        for (auto it = self->launches.rbegin(); it != self->launches.rend(); ++it) {
            if (it->trapKey.get() != &trap || it->ragdollKey.get() != &r || !it->added) continue;
            if (now - it->until > kMergeGap) break;
            it->velocity += velocity;
            it->until = now;
            ++it->pushes;
            return;
        }
    }
    const Transform& root = r.transform().root();
    self->launches.push_back({trap.gameObject().name, root.gameObject().name, r.isPlayer, now, now,
                              velocity, added, 1, Ref<Component>(&trap), Ref<Component>(&r)});
}

}  // namespace ty
