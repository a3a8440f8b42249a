#pragma once
// The main menu's map screens: the level panel (MAPS) and the file manager
// (MY MAPS), each built into its page's box, and the pictures of the map
// scenes they show.
namespace ty {
class Engine;
class GameObject;
class MainMenuUI;
}  // namespace ty

namespace ty::content {

// Box of 1400 x 1000 canvas units.
void BuildLevelPanel(Engine& e, GameObject* box, MainMenuUI& menu);
void BuildFileManager(Engine& e, GameObject* box, MainMenuUI& menu);

}  // namespace ty::content
