#pragma once
// The desktop's ad network: there is no ad SDK here, so advertisements are the
// game's own promotions (a map, a skin, a tip) that the game's interface draws
// as full-screen cards and a top banner. This class is the network's side of
// it: loads that fill or fail after a delay, one full-screen advertisement at
// a time with its countdown, and the close button's answer. The overlay that
// draws it reads fullScreen() and bannerShown() each frame and calls Close().
//
// Every path of the ads manager can be driven from the settings: the fill
// rate (0 = every load fails), the load delay and display failures.
//
// Rewarded: the reward is paid when the countdown ends; closing before then
// closes without it. Interstitial: the close button works once its countdown
// ends. Countdowns and load delays run on real seconds (Tick).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Random.h"
#include "platform/services/AdNetwork.h"

namespace ty {

struct LocalAdSettings {
    float fillRate = 1.0f;             // chance that a load fills, 0..1
    double loadDelaySeconds = 0.5;     // real seconds until a load answers
    bool failDisplay = false;          // every show fails to display
    double rewardedSeconds = 5.0;      // countdown until the reward is paid
    double interstitialSeconds = 3.0;  // countdown until the close button works
    double revenue = 0.0;              // per impression: the game's own promotions earn nothing
    std::string countryCode;           // unknown on the desktop
    uint32_t seed = 1;                 // fill draws
};

class LocalAdNetwork : public AdNetwork {
public:
    static constexpr const char* kNetworkName = "Tumbleyard promotions";
    static constexpr int kNoFill = 204;
    static constexpr int kNotReady = -24;
    static constexpr int kDisplayFailed = -23;

    explicit LocalAdNetwork(LocalAdSettings settings = {});

    // What the overlay draws while a full-screen advertisement is up.
    struct FullScreenAd {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        std::string placement;
        int impression = 0;      // 1 for the run's first full-screen advertisement, then 2, ...
        double secondsLeft = 0;  // of the countdown
        double seconds = 0;      // the whole countdown
        bool rewardEarned = false;
    };

    void Initialize(const std::string& sdkKey) override;
    std::string CountryCode() const override { return settings_.countryCode; }
    std::string MediationSource() const override { return "local"; }
    void Load(AdFormat format, const std::string& adUnitId) override;
    bool IsReady(AdFormat format, const std::string& adUnitId) const override;
    void Show(AdFormat format, const std::string& adUnitId, const std::string& placement) override;
    bool IsShowingFullScreen() const override { return fullScreen_.has_value(); }
    void CreateBanner(const std::string& adUnitId, BannerPosition position,
                      Color background) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void Tick(double realSeconds) override;

    // ---- the overlay's side ----
    const std::optional<FullScreenAd>& fullScreen() const { return fullScreen_; }
    // Rewarded: at any time (early = no reward); interstitial: after its countdown.
    bool CanClose() const;
    // The close button; ignored when it cannot close.
    void Close();
    // The banner is loaded and asked to show.
    bool bannerShown() const {
        return bannerWanted_ && slot(AdFormat::Banner).state == State::Ready;
    }
    // 1 for the first banner shown, then 2, ...
    int bannerImpression() const { return bannerImpression_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    Color bannerBackground() const { return bannerBackground_; }

    bool initialized() const { return initialized_; }
    int loadRequests() const { return loadRequests_; }
    LocalAdSettings& settings() { return settings_; }

private:
    enum class State { Empty, Loading, Ready };
    struct Slot {
        State state = State::Empty;
        double wait = 0;
        std::string adUnitId;
    };
    Slot& slot(AdFormat f) { return slots_[static_cast<int>(f)]; }
    const Slot& slot(AdFormat f) const { return slots_[static_cast<int>(f)]; }
    AdNotifications& notifications(AdFormat f);
    AdInfo Info(AdFormat f, const std::string& adUnitId, const std::string& placement) const;
    void Answer(AdFormat f);
    void PostImpression(AdFormat f, const AdInfo& info);

    LocalAdSettings settings_;
    Random random_;
    Slot slots_[3];
    std::optional<FullScreenAd> fullScreen_;
    bool initialized_ = false;
    bool bannerCreated_ = false;
    bool bannerWanted_ = false;
    bool bannerImpressionPaid_ = false;
    BannerPosition bannerPosition_ = BannerPosition::TopCenter;
    Color bannerBackground_ = Color::black();
    int fullScreenImpressions_ = 0;
    int bannerImpression_ = 0;
    int loadRequests_ = 0;
};

}  // namespace ty
