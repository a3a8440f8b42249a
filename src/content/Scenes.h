#pragma once
namespace ty {
class Engine;
}

namespace ty::content {

// Registers every scene the game can load by name.
void RegisterScenes(Engine& engine);

// Name of the small built-in scene used by smoke tests.
inline constexpr const char* kTestScene = "TestScene";

}  // namespace ty::content
