#include "game/maps/LevelModifiedList.h"

#include <algorithm>

namespace ty {

LevelModifiedList& LevelModifiedList::Ensure(Engine& engine) {
    if (LevelModifiedList* held = instance.get()) return *held;
    return *engine.CreateGameObject("LevelModifiedList")->AddComponent<LevelModifiedList>();
}

bool LevelModifiedList::isItemUnlocked(const std::string& key) const {
    return std::find(UnlockedItems.begin(), UnlockedItems.end(), key) != UnlockedItems.end();
}

}  // namespace ty
