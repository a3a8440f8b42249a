#pragma once
// What the player has unlocked or opened since the app started: unlock keys
// ("Item-" + editor object name, "Level-" + map name, ...) and the variant
// maps played. Kept in memory only, for the life of the app: it survives
// scene loads and is never written to storage. Main thread only.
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

    // Appends do not check for duplicates; callers check first.
    void AddLevel(const std::string& name) { levelsOpened.push_back(name); }
    void AddItem(const std::string& key) { UnlockedItems.push_back(key); }
    bool isItemUnlocked(const std::string& key) const;
};

}  // namespace ty
