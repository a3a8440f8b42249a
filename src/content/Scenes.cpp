#include "content/Scenes.h"

#include "content/GameLayers.h"
#include "platform/core/Engine.h"

namespace ty::content {

void RegisterTestScene(Engine& engine);
void RegisterPlayground(Engine& engine);
void RegisterCliffs(Engine& engine);
void RegisterStreet(Engine& engine);
void RegisterMenus(Engine& engine);

void RegisterScenes(Engine& engine) {
    RegisterGameLayers(engine.layers());
    RegisterTestScene(engine);
    RegisterPlayground(engine);
    RegisterCliffs(engine);
    RegisterStreet(engine);
    RegisterMenus(engine);
}

}  // namespace ty::content
