#include "game/maps/LevelModifiedList.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace ty {

LevelModifiedList& LevelModifiedList::Ensure(Engine& engine) {
    if (LevelModifiedList* held = instance.get()) return *held;
    return *engine.CreateGameObject("LevelModifiedList")->AddComponent<LevelModifiedList>();
}

bool LevelModifiedList::isItemUnlocked(const std::string& key) const {
    return std::find(UnlockedItems.begin(), UnlockedItems.end(), key) != UnlockedItems.end();
}

bool LevelModifiedList::isLevelOpened(const std::string& name) const {
    return std::find(levelsOpened.begin(), levelsOpened.end(), name) != levelsOpened.end();
}

std::string LevelModifiedList::LevelKey(const std::string& mapName) {
    std::string key = "Level-" + mapName;
    for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

}  // namespace ty
