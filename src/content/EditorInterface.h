#pragma once
// The level editor's on-screen controls, built into the editor panel of the
// in-game interface: the shop of catalogue props in tabs (some locked behind
// a rewarded advertisement), the idle panel (pick up, copy, shop), the
// placing panel (place, delete, rotation sliders, hold distance), undo and
// redo, and a crosshair on the view ray. Buttons are named for scripts:
// "BtnPickUp", "BtnCopy", "BtnEditorShop", "BtnPlace", "BtnDelete",
// "BtnUndo", "BtnRedo", "BtnEditorTab<N>", "BtnSlot<ID>" (props), "BtnEnemySlot<ID>", sliders
// "SliderRotateX/Y/Z" and "SliderDistance".
#include <vector>

#include "platform/core/math/Color.h"

namespace ty {
class Engine;
class EditorStateUI;
class GameObject;
}  // namespace ty

namespace ty::content {

// Catalogue ids whose shop slot waits for a rewarded advertisement.
const std::vector<int>& AdLockedEditorItems();

// The colour of prop `id`'s swatch in the shop.
Color EditorSwatch(int id);

// Fills `panelEditor` (which carries the returned interface).
EditorStateUI* BuildEditorInterface(Engine& e, GameObject* panelEditor);

}  // namespace ty::content
