#pragma once
// One spawnable object in the editor shop. A slot may be locked behind a
// rewarded advertisement: its badge shows until the reward is granted (or the
// object was spawned once), and the unlock ("Item-" + objectName) holds until
// the app quits. A slot that is free today (spin-wheel win) is never locked.
// Without an ads manager a locked slot spawns at once. Main thread only.
#include <string>

#include "game/maps/LevelDocument.h"
#include "platform/core/Core.h"

namespace ty {

class EditorStateUI;

class Slot : public Behaviour<Slot> {
public:
    static constexpr const char* kPlacement = "editor_spawn";

    int objectID = 0;
    EditorObjectType _type = EditorObjectType::object_place;
    std::string objectName;
    Ref<GameObject> adsIcon;
    bool setByAds = false;
    bool isFreeDaily = false;
    Ref<EditorStateUI> _EditorStateUI;  // what the spawn goes through; else the controller

    void Start() override { CheckState(); }
    void VisitRefs(RefRemapper& r) override {
        r(adsIcon);
        r(_EditorStateUI);
    }

    // The slot's button.
    void SpawnObject();
    // The reward: the analytics event, the spawn, and the unlock for the app run.
    void SetReward();
    void SetAdsState(bool value);
    // Shows or hides the badge.
    void CheckState();

    std::string unlockKey() const { return "Item-" + objectName; }
    bool isUnlocked() const;
    // What the badge says now: locked, not free today and not unlocked.
    bool isLocked() const;
};

}  // namespace ty
