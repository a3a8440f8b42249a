#pragma once
// The in-game interface of a map scene, built in code: score line and
// pop-ups, character and play controls, joystick and look area, the pause,
// settings, save, exit and shop panels. Every button object is named after
// its operation ("BtnRagdoll", "BtnKick", "Joystick", ...) so scripts and
// tests can press it by name.
namespace ty {
class Engine;
class UIController;
}  // namespace ty

namespace ty::content {

// Builds the interface, the input hub, the settings controller and the scene
// loader's overlay; returns the controller.
UIController* BuildGameInterface(Engine& e);

// The fading overlay that carries scenes over; `startAlpha` 1 starts black.
void BuildLevelLoader(Engine& e, float startAlpha);

}  // namespace ty::content
