#pragma once
// Starts the social SDK once per run and tells it the app is active. The
// first one created survives scene changes; later copies remove themselves.
// A failed start is logged once and the game goes on without the SDK.
#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"

namespace ty {

class SocialSdk;

class SocialSdkInit : public Behaviour<SocialSdkInit> {
public:
    static inline SceneSingleton<SocialSdkInit, SingletonRule::FirstSurvives> instance;

    void Awake() override;

    // The SDK finished starting, well or not.
    void InitCallback();
    // The SDK covers (false) or uncovers (true) the game; nothing to do.
    void OnShowHide(bool isGameShown);

private:
    SocialSdk* Sdk() const;
};

}  // namespace ty
