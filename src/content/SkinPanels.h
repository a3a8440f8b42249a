#pragma once
// The skin choosers: the main menu's skin page with its turning preview, the
// skin panel inside a map, and the skin pick-ups standing in a map.
#include <vector>

#include "platform/core/math/Vector.h"

namespace ty {
class Engine;
class GameObject;
class MainMenuUI;
class UIController;
}  // namespace ty

namespace ty::content {

// Fills the main menu's skin page: slots, select and back buttons, and the
// preview standing at `previewAt` (one figure per skin).
void BuildMenuSkinPage(Engine& e, GameObject* page, MainMenuUI& menu, Vector3 previewAt);

// The in-map skin panel, hidden until the interface opens it.
void BuildInGameSkinPanel(Engine& e, GameObject* canvas, UIController& ui);

// A yellow frame around the in-map skin button, until the panel is first opened.
GameObject* SkinLightFrame(Engine& e, GameObject* button);

// Skin pick-ups on the ground at `at`, facing `face`; `fixedSkins[i]` > 0 pins pick-up i
// to that skin number, 0 lets it draw one. With their controller.
void SkinPickups(Engine& e, const std::vector<Vector3>& at, const std::vector<int>& fixedSkins,
                 Vector3 face);

}  // namespace ty::content
