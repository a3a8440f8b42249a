#pragma once
// What has been unlocked or played since the app started: the variant maps
// played (exact file names) and the unlock keys granted ("Level-" + lower-cased
// map name, "Item-", "Skin-", "<SlotType>-<name>"). Kept in memory only, so a
// new run of the app starts with everything locked again. The first one made
// survives scene loads; a later copy removes itself. Main thread only.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"

namespace ty {

class LevelModifiedList : public Behaviour<LevelModifiedList> {
public:
    static inline SceneSingleton<LevelModifiedList, SingletonRule::FirstSurvives> instance;

    std::vector<std::string> levelsOpened;
    std::vector<std::string> UnlockedItems;

    void Awake() override { instance.Claim(*this); }

    // The one of this app run, created on first use.
    static LevelModifiedList& Ensure(Engine& engine);

    // Appends without looking for duplicates; callers check first.
    void AddLevel(const std::string& name) { levelsOpened.push_back(name); }
    void AddItem(const std::string& key) { UnlockedItems.push_back(key); }
    bool isItemUnlocked(const std::string& key) const;
    bool isLevelOpened(const std::string& name) const;

    // "Level-" + the lower-cased map name.
    static std::string LevelKey(const std::string& mapName);
};

}  // namespace ty
