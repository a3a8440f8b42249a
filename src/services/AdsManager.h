#pragma once
// The game's one wrapper around the ad network (SdkServices::ads()): it keeps
// a rewarded advertisement, an interstitial and a banner loaded, shows them on
// request, stops the game clock while a full-screen one is up, spaces timed
// interstitials by a cooldown, forwards paid impressions to the attribution
// SDK and reports starts and completions to analytics.
//
// Every caller reaches it through `instance` and tests it first: with no
// manager there is no advertising, and each caller takes its own
// no-advertising path. The first manager created wins and survives scene
// changes; later copies remove themselves. It removes itself at once when
// `isTest` is set, when the run has advertising off (--ads off) or the
// "AdsEnabled" switch is off, and when no ad network is installed.
//
// The game clock (who sets the time scale): a full-screen advertisement holds
// the clock at 0 from its request until its reward, its display (interstitial)
// or its closing, and then gives back normal speed through the interface's
// ResetTime. The pause panel holds the clock too; whichever lets go last
// restores normal speed, so an advertisement closing under the pause leaves
// the game frozen, and a pause closed over an advertisement leaves it stopped.
// A display failure also gives the clock back, or the game would stay frozen.
//
// Times are game-clock seconds (scaled Time.time); retries wait in game time.
// Notifications arrive on the main thread (SdkServices delivers them).
#include <functional>
#include <string>

#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"
#include "platform/services/AdNetwork.h"

namespace ty {

struct AdCounts;

class AdsManager : public Behaviour<AdsManager> {
public:
    static inline SceneSingleton<AdsManager, SingletonRule::FirstSurvives> instance;

    // Ad-unit identifiers and the SDK key: configuration, empty as configured.
    static constexpr const char* REWARD_UNIT_ID = "";
    static constexpr const char* INTER_UNIT_ID = "";
    static constexpr const char* BANNER_UNIT_ID = "";
    static constexpr const char* SDK_KEY = "";
    static constexpr const char* kCooldownKey = "CooldownBetweenInterstitials";

    int _retryRewardAttempt = 0;
    int _retryInterAttempt = 0;
    std::string _rvPlacement;
    std::string _rvItem;
    std::string _interPlacement;
    float LastInterShown = 0;
    std::function<void()> _rewardAction;
    float CooldownBetweenInterstitials = 300;
    bool isTest = false;

    // A manager on a new object; it decides in Awake whether it stays.
    static AdsManager* Create(Engine& engine);
    // After the "AdsEnabled" switch changed: removes the manager, or brings one back.
    static void ApplyAdsSwitch(Engine& engine);
    // A full-screen advertisement stops the game clock now.
    static bool HoldsGameClock();
    // A full-screen advertisement is on screen (whether or not a manager is left).
    static bool FullScreenAdShowing(const Engine& engine);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Nothing ready: returns at once, no pause, no analytics, the callback never
    // runs. Otherwise the callback runs once when the reward is paid. A new
    // request replaces the stored callback, placement and item.
    void ShowRewardAD(const std::string& placement, const std::string& item,
                      std::function<void()> rewardAction);
    // Shown only when the cooldown has elapsed and an interstitial is ready.
    void ShowInterstitial(const std::string& placement);
    // No cooldown test; LastInterShown is left as it was.
    void ShowInterstitialWithoutTimer(const std::string& placement);
    // (game clock - LastInterShown) > CooldownBetweenInterstitials.
    bool IsCooldownElapsed() const;
    void RestartInterCooldown();
    void ActiveBanner(bool value);
    void LoadRewardedAd();
    void LoadInterstitial();
    // Seconds before the next try after `attempt` failures in a row: 2, 4 ... 64.
    static float RetryDelay(int attempt);

    // ---- ad network notifications ----
    void OnSdkInitialized();
    void OnRewardedAdLoaded(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdLoadFailed(const std::string& adUnitId, const AdError& error);
    void OnRewardedAdDisplayed(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdClicked(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdDisplayFailed(const std::string& adUnitId, const AdError& error,
                                   const AdInfo& info);
    void OnRewardedAdHidden(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdReceivedReward(const std::string& adUnitId, const AdReward& reward,
                                    const AdInfo& info);
    void OnInterstitialLoaded(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialLoadFailed(const std::string& adUnitId, const AdError& error);
    void OnInterstitialDisplayed(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialClicked(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialDisplayFailed(const std::string& adUnitId, const AdError& error,
                                     const AdInfo& info);
    void OnInterstitialHidden(const std::string& adUnitId, const AdInfo& info);
    void OnBannerLoaded(const std::string& adUnitId, const AdInfo& info);
    void OnBannerIgnored(const std::string& adUnitId, const AdInfo& info);
    void OnBannerLoadFailed(const std::string& adUnitId, const AdError& error);
    // Revenue -1 (unknown) is not reported.
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info);

private:
    AdNetwork* Network() const;
    float GameClock() const;
    void HoldClock();
    void ReleaseClock();
    void Count(const std::string& placement, int AdCounts::*counter) const;
    void Remove();
    Routine RetryAfter(void (AdsManager::*load)(), float seconds);

    bool removed_ = false;
    bool holdsClock_ = false;
    bool rewardPaid_ = false;
};

}  // namespace ty
