#pragma once
namespace ty {
class Engine;
}

namespace ty::content {

// Registers every scene the game can load by name.
void RegisterScenes(Engine& engine);

// The scene the game opens on.
inline constexpr const char* kFirstScene = "Splash";

// Name of the small built-in scene used by smoke tests.
inline constexpr const char* kTestScene = "TestScene";

}  // namespace ty::content
