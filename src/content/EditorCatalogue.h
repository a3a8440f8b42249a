#pragma once
// What the editor's object shop offers: every placeable prop with its template
// id, name, template and how it may be held and turned. Ids are stable (saved
// maps name objects by them) and start at 1; 0 is the spawn point.
#include <string>
#include <vector>

#include "platform/core/math/Vector.h"

namespace ty {
class Engine;
class GameObject;
}  // namespace ty

namespace ty::content {

struct CatalogueEntry {
    int id;
    int type;  // 0: object_place, 1: enemy (ids of each kind start at 1)
    std::string name;
    GameObject* templateObject;  // inactive, owned by the engine's template library
    // Per local axis: above 0, the editor may turn the object about it.
    Vector3 applyRotationAxis;
    // While held, the object sits on the surface under the view ray.
    bool isConnectToHitPoint;
};

// Builds the templates on the first call for `engine`; ids ascend.
std::vector<CatalogueEntry> EditorCatalogue(Engine& engine);
// The name of prop `id` without building any template; "" for another id.
std::string EditorPropName(int id);

}  // namespace ty::content
