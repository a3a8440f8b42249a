#pragma once
// Draws the desktop ad network's advertisements with the game's own interface:
// the full-screen card (title "Advertisement", one of the game's promotions,
// the countdown and the close button) and the banner strip. The content
// builds the widgets; this component shows, fills and hides them each frame
// from what the network says is on screen, and its close button answers the
// network. The first overlay survives scene changes; later ones remove
// themselves. With another network (one that draws its own) it shows nothing.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

namespace ty {

class LocalAdNetwork;

class AdOverlay : public Behaviour<AdOverlay> {
public:
    static inline SceneSingleton<AdOverlay, SingletonRule::FirstSurvives> instance;

    Ref<GameObject> fullScreen;  // backdrop and card
    Ref<Text> countdownText;
    Ref<UiImage> countdownBar;  // fills as the countdown runs
    Ref<Button> closeButton;
    std::vector<Ref<GameObject>> cards;  // the promotions, one per impression in turn
    Ref<GameObject> banner;              // the strip at the top centre
    Ref<UiImage> bannerBackground;
    std::vector<Ref<GameObject>> bannerCards;
    // Canvas units of the banner strip's height; the interface makes room for it.
    float bannerHeight = 60;

    void Awake() override;
    void Update() override;
    void VisitRefs(RefRemapper& r) override;

    // The close button.
    void Close();
    // The banner strip is on screen.
    bool bannerShown() const { return banner && banner->activeSelf(); }

private:
    LocalAdNetwork* Network() const;
    static void ShowOne(std::vector<Ref<GameObject>>& list, int impression);
};

// Keeps a heads-up element clear of the banner: while the banner strip is on
// screen the element sits lower by the strip's height.
class BannerSpace : public Behaviour<BannerSpace> {
public:
    void LateUpdate() override;

private:
    float applied_ = 0;
};

// A button that only works with an ads manager (its feature is a reward):
// without one it is greyed out and says so instead of doing nothing.
class AdsRequiredButton : public Behaviour<AdsRequiredButton> {
public:
    Ref<Button> button;
    Ref<Text> label;
    std::string liveText;
    std::string offText = "ADS OFF";

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }
    void VisitRefs(RefRemapper& r) override {
        r(button);
        r(label);
    }
    void Refresh();
};

}  // namespace ty
