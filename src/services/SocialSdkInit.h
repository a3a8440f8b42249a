#pragma once
// Starts the social SDK once per run and tells it the app is active. The
// first one created survives scene changes; later copies remove themselves.
// A failed start is logged once and the game goes on without the SDK.
#include "platform/core/Core.h"

namespace ty {

class SocialSdk;

class SocialSdkInit : public Behaviour<SocialSdkInit> {
public:
    static Ref<SocialSdkInit> instance;

    void Awake() override;
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

    // The SDK finished starting, well or not.
    void InitCallback();
    // The SDK covers (false) or uncovers (true) the game; nothing to do.
    void OnShowHide(bool isGameShown);

private:
    SocialSdk* Sdk() const;
};

}  // namespace ty
