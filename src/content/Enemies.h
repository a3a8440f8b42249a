#pragma once
// The placeable enemies: voxel humanoids in their own colours that stand in
// their idle pose where the editor puts them and collapse when knocked. Each
// template is a holder at the placed spot with the Enemy below it; its bones
// sit on "EnemyRagdoll", which neither its own body nor its trigger volume
// (on "Ignore Raycast", so rays pass through it) collide with.
#include <string>
#include <vector>

#include "content/EditorCatalogue.h"
#include "platform/core/math/Color.h"

namespace ty {
class Engine;
class GameObject;
}  // namespace ty

namespace ty::content {

struct EnemyLook {
    std::string name;
    std::string model;  // voxel file of the body parts
    Color hair;
};

// In catalogue order: the first look is enemy id 1.
const std::vector<EnemyLook>& EnemyLooks();

// Builds (once per engine) and returns the template of every look, in look order, and
// sets the layer rules the enemies stand by.
std::vector<GameObject*> EnemyTemplates(Engine& engine);

// Appends every enemy to the editor's catalogue, of kind enemy (type 1), ids from 1.
void AppendEnemyCatalogue(Engine& engine, std::vector<CatalogueEntry>& catalogue);

}  // namespace ty::content
