#include "game/replay/SceneryProbe.h"

#include "platform/physics/Physics.h"

namespace ty::replay {

SceneryProbe FixedSceneryProbe(Engine& engine) {
    return [&engine](Vector3 from, Vector3 dir, float length) -> std::optional<float> {
        for (const RaycastHit& hit : Physics::RaycastAll(engine, from, dir, length)) {
            if (hit.rigidbody || (hit.collider && hit.collider->isTrigger())) continue;
            return hit.distance;
        }
        return std::nullopt;
    };
}

}  // namespace ty::replay
