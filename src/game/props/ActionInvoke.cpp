/*
 * Adds itself to ActionsResetPlacements at Start; without a SpawnedObjects instance it stays
 * unregistered.
 */
#include "game/props/ActionInvoke.h"

#include "game/editor/SpawnedObjects.h"

namespace ty {

void ActionInvoke::Start() {
    if (SpawnedObjects::instance)
        SpawnedObjects::instance->ActionsResetPlacements.push_back(Ref<ActionInvoke>(this));
}

}  // namespace ty
