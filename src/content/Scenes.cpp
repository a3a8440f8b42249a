#include "content/Scenes.h"

#include "platform/core/Engine.h"

namespace ty::content {

void RegisterTestScene(Engine& engine);

void RegisterScenes(Engine& engine) { RegisterTestScene(engine); }

}  // namespace ty::content
