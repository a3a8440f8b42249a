#include "content/GameLayers.h"

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsTypes.h"

namespace ty::content {

void RegisterGameLayers(LayerNames& layers) {
    // The numbers stay as they are when a layer is added: runs and tests rely on them.
    static constexpr struct {
        int layer;
        std::string_view name;
    } kLayers[] = {
        {8, "Ragdoll"},    {9, "EnemyRagdoll"},  {10, "Car"},        {11, "Selected"},
        {12, "Editor"},    {13, "Spawner"},      {14, "Trigger"},    {15, "Fragment"},
        {16, "Character"}, {17, "EditorCamera"}, {18, "Projectile"},
    };
    for (const auto& l : kLayers) layers.Register(l.layer, l.name);
}

int GameLayer(const Engine& engine, std::string_view name) {
    int layer = engine.layers().NameToLayer(name);
    TY_ASSERT(layer >= 0,
              "not a registered layer; call RegisterGameLayers (RegisterScenes does) first");
    return layer;
}

int CharacterLayer(const Engine& engine) { return GameLayer(engine, "Character"); }

LayerMask GroundLayers(const Engine& engine) {
    return kDefaultRaycastLayers.Without(GameLayer(engine, "Ragdoll"));
}

}  // namespace ty::content
