#pragma once
// A short message across the top of the screen for a few seconds of real time:
// a map that could not be opened, a shared map that was refused or imported.
// The first one made survives scene loads, so a message posted just before a
// scene change is still read after it. Main thread only.
#include <string>

#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"
#include "platform/ui/Graphic.h"

namespace ty {

class NoticeBanner : public Behaviour<NoticeBanner> {
public:
    static inline SceneSingleton<NoticeBanner, SingletonRule::FirstSurvives> instance;

    Ref<GameObject> panel;
    Ref<Text> messageText;
    float showSeconds = 6.0f;  // real time

    void Awake() override { instance.Claim(*this); }
    void Update() override;
    void VisitRefs(RefRemapper& r) override {
        r(panel);
        r(messageText);
    }

    void Show(const std::string& message);
    // The message shown last (kept after it hides), for reports and tests.
    const std::string& lastMessage() const { return lastMessage_; }
    bool shown() const { return panel && panel->activeSelf(); }

    // Shows `message` on the banner when there is one, and logs it either way: as
    // a warning when it tells of a problem, else as information.
    static void Post(const std::string& message, bool problem = true);

private:
    std::string lastMessage_;
    float left_ = 0.0f;
};

}  // namespace ty
