#pragma once
// What hides a replay's target from its camera: the fixed colliders of the scene
// (walls, slopes, the ground). Bodies do not count: under a replay their colliders
// may stand where the run began while what is drawn has moved on.
#include "game/replay/ReplayCamera.h"

namespace ty {
class Engine;
}

namespace ty::replay {

// A probe into `engine`'s physics world; it must outlive the probe.
SceneryProbe FixedSceneryProbe(Engine& engine);

}  // namespace ty::replay
