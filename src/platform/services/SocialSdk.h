#pragma once
// The social SDK: initialised once per run, then told that the app is active.
// The local stand-in initialises at once (or fails, for tests) and counts
// activations; it talks to nobody.
#include <functional>

namespace ty {

class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    // Calls `onInitComplete` when done, on the main thread; `onShowHide` when the
    // SDK covers or uncovers the game (true = the game is shown).
    virtual void Init(std::function<void()> onInitComplete,
                      std::function<void(bool)> onShowHide) = 0;
    virtual void ActivateApp() = 0;
};

class LocalSocialSdk : public SocialSdk {
public:
    explicit LocalSocialSdk(bool failInit = false) : failInit_(failInit) {}
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)>) override {
        ++initCalls_;
        initialized_ = !failInit_;
        if (onInitComplete) onInitComplete();
    }
    void ActivateApp() override { ++activations_; }

    int initCalls() const { return initCalls_; }
    int activations() const { return activations_; }

private:
    bool failInit_;
    bool initialized_ = false;
    int initCalls_ = 0;
    int activations_ = 0;
};

}  // namespace ty
