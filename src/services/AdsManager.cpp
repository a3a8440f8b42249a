#include "services/AdsManager.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/flow/UIController.h"
#include "platform/io/SettingsStore.h"
#include "platform/services/SdkServices.h"
#include "services/AnalyticsEventSender.h"
#include "services/ServiceSettings.h"

namespace ty {

namespace {

// The manager reports without asking whether a sender is there; a scene
// without one simply records nothing.
AnalyticsEventSender* Analytics() { return AnalyticsEventSender::instance.get(); }

bool AdsAllowed(const Engine& engine) {
    SdkServices* s = SdkServices::Of(engine);
    return s && s->ads() && s->adsMode() != AdsMode::Off && AdsSwitchedOn(engine);
}

}  // namespace

AdsManager* AdsManager::Create(Engine& engine) {
    return engine.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
}

void AdsManager::ApplyAdsSwitch(Engine& engine) {
    if (!AdsAllowed(engine)) {
        if (instance) instance->Remove();
    } else if (!instance) {
        Create(engine);
    }
}

bool AdsManager::HoldsGameClock() { return instance && instance->holdsClock_; }

bool AdsManager::FullScreenAdShowing(const Engine& engine) {
    SdkServices* s = SdkServices::Of(engine);
    return s && s->ads() && s->ads()->IsShowingFullScreen();
}

AdNetwork* AdsManager::Network() const {
    SdkServices* s = SdkServices::Of(engine());
    return s ? s->ads() : nullptr;
}

float AdsManager::GameClock() const { return static_cast<float>(time().time); }

void AdsManager::Count(const std::string& placement, int AdCounts::*counter) const {
    if (SdkServices* s = SdkServices::Of(engine())) s->adStats().Count(placement, counter);
}

float AdsManager::RetryDelay(int attempt) {
    return std::pow(2.0f, static_cast<float>(std::min(6, std::max(0, attempt))));
}

// ---- creation ----

void AdsManager::Awake() {
    if (!instance.Claim(*this)) {
        removed_ = true;
        return;
    }
    if (isTest || !AdsAllowed(engine())) Remove();
}

void AdsManager::Remove() {
    removed_ = true;
    if (holdsClock_) ReleaseClock();
    if (AdNetwork* net = Network()) net->HideBanner(BANNER_UNIT_ID);
    instance.Release(*this);
    // The object carries nothing else; without this, every scene would leave one behind.
    if (gameObject().components().size() == 1)
        engine().Destroy(&gameObject());
    else
        engine().Destroy(this);
}

void AdsManager::OnDestroy() {
    if (removed_) return;
    if (holdsClock_) ReleaseClock();
    if (AdNetwork* net = Network()) net->HideBanner(BANNER_UNIT_ID);
}

void AdsManager::Start() {
    if (removed_) return;
    AdNetwork* net = Network();
    if (!net) return;
    net->onSdkInitialized.AddListener(this, &AdsManager::OnSdkInitialized);
    net->Initialize(SDK_KEY);

    SettingsStore* store = engine().settings();
    if (!store || store->GetInt(kCooldownKey, 0) == 0) {
        CooldownBetweenInterstitials = 180;
        if (store) store->SetInt(kCooldownKey, 1);
    } else {
        CooldownBetweenInterstitials = 90;
    }

    AdNotifications& rv = net->rewarded;
    rv.onLoaded.AddListener(this, &AdsManager::OnRewardedAdLoaded);
    rv.onLoadFailed.AddListener(this, &AdsManager::OnRewardedAdLoadFailed);
    rv.onDisplayed.AddListener(this, &AdsManager::OnRewardedAdDisplayed);
    rv.onClicked.AddListener(this, &AdsManager::OnRewardedAdClicked);
    rv.onRevenuePaid.AddListener(this, &AdsManager::OnAdRevenuePaidEvent);
    rv.onHidden.AddListener(this, &AdsManager::OnRewardedAdHidden);
    rv.onDisplayFailed.AddListener(this, &AdsManager::OnRewardedAdDisplayFailed);
    rv.onRewardReceived.AddListener(this, &AdsManager::OnRewardedAdReceivedReward);
    LoadRewardedAd();

    net->CreateBanner(BANNER_UNIT_ID, BannerPosition::TopCenter, Color(0, 0, 0, 1));
    AdNotifications& banner = net->banner;
    banner.onLoaded.AddListener(this, &AdsManager::OnBannerLoaded);
    banner.onLoadFailed.AddListener(this, &AdsManager::OnBannerLoadFailed);
    banner.onClicked.AddListener(this, &AdsManager::OnBannerIgnored);
    banner.onRevenuePaid.AddListener(this, &AdsManager::OnAdRevenuePaidEvent);
    banner.onExpanded.AddListener(this, &AdsManager::OnBannerIgnored);
    banner.onCollapsed.AddListener(this, &AdsManager::OnBannerIgnored);

    AdNotifications& inter = net->interstitial;
    inter.onLoaded.AddListener(this, &AdsManager::OnInterstitialLoaded);
    inter.onLoadFailed.AddListener(this, &AdsManager::OnInterstitialLoadFailed);
    inter.onDisplayed.AddListener(this, &AdsManager::OnInterstitialDisplayed);
    inter.onClicked.AddListener(this, &AdsManager::OnInterstitialClicked);
    inter.onHidden.AddListener(this, &AdsManager::OnInterstitialHidden);
    inter.onDisplayFailed.AddListener(this, &AdsManager::OnInterstitialDisplayFailed);
    inter.onRevenuePaid.AddListener(this, &AdsManager::OnAdRevenuePaidEvent);
    LoadInterstitial();

    if (SdkServices* s = SdkServices::Of(engine()); s && s->attribution())
        s->attribution()->Start();
}

// ---- the clock ----

void AdsManager::HoldClock() {
    holdsClock_ = true;
    time().timeScale = 0.0f;
}

void AdsManager::ReleaseClock() {
    holdsClock_ = false;
    // The interface keeps its slider and physics step in line, and keeps a pause frozen.
    if (UIController* ui = UIController::instance.get())
        ui->ResetTime();
    else
        time().timeScale = 1.0f;
}

// ---- requests ----

void AdsManager::ShowRewardAD(const std::string& placement, const std::string& item,
                              std::function<void()> rewardAction) {
    Count(placement, &AdCounts::requests);
    AdNetwork* net = Network();
    if (removed_ || !net || !net->IsReady(AdFormat::Rewarded, REWARD_UNIT_ID)) {
        Count(placement, &AdCounts::refused);
        return;
    }
    _rewardAction = std::move(rewardAction);
    _rvPlacement = placement;
    _rvItem = item;
    rewardPaid_ = false;
    if (AnalyticsEventSender* a = Analytics()) a->OnRewardedAddStarted(placement, item);
    HoldClock();
    net->Show(AdFormat::Rewarded, REWARD_UNIT_ID, placement);
}

bool AdsManager::IsCooldownElapsed() const {
    return GameClock() - LastInterShown > CooldownBetweenInterstitials;
}

void AdsManager::RestartInterCooldown() {
    if (CooldownBetweenInterstitials > 0) LastInterShown = GameClock();
}

void AdsManager::ShowInterstitial(const std::string& placement) {
    Count(placement, &AdCounts::requests);
    AdNetwork* net = Network();
    if (removed_ || !net || !IsCooldownElapsed() ||
        !net->IsReady(AdFormat::Interstitial, INTER_UNIT_ID)) {
        Count(placement, &AdCounts::refused);
        return;
    }
    _interPlacement = placement;
    if (AnalyticsEventSender* a = Analytics()) a->OnInterADStarted(placement);
    net->Show(AdFormat::Interstitial, INTER_UNIT_ID, placement);
    if (CooldownBetweenInterstitials != 90) CooldownBetweenInterstitials = 90;
    LastInterShown = GameClock();
    HoldClock();
}

void AdsManager::ShowInterstitialWithoutTimer(const std::string& placement) {
    Count(placement, &AdCounts::requests);
    AdNetwork* net = Network();
    if (removed_ || !net || !net->IsReady(AdFormat::Interstitial, INTER_UNIT_ID)) {
        Count(placement, &AdCounts::refused);
        return;
    }
    _interPlacement = placement;
    if (AnalyticsEventSender* a = Analytics()) a->OnInterADStarted(placement);
    net->Show(AdFormat::Interstitial, INTER_UNIT_ID, placement);
    HoldClock();
}

void AdsManager::ActiveBanner(bool value) {
    AdNetwork* net = Network();
    if (!net || removed_) return;
    if (value)
        net->ShowBanner(BANNER_UNIT_ID);
    else
        net->HideBanner(BANNER_UNIT_ID);
}

void AdsManager::LoadRewardedAd() {
    if (AdNetwork* net = Network(); net && !removed_) net->Load(AdFormat::Rewarded, REWARD_UNIT_ID);
}

void AdsManager::LoadInterstitial() {
    if (AdNetwork* net = Network(); net && !removed_)
        net->Load(AdFormat::Interstitial, INTER_UNIT_ID);
}

Routine AdsManager::RetryAfter(void (AdsManager::*load)(), float seconds) {
    co_await WaitSeconds{seconds};
    (this->*load)();
}

// ---- notifications ----

void AdsManager::OnSdkInitialized() { Log::Info("Ads SDK initialised"); }

void AdsManager::OnRewardedAdLoaded(const std::string&, const AdInfo&) { _retryRewardAttempt = 0; }

void AdsManager::OnRewardedAdLoadFailed(const std::string&, const AdError&) {
    _retryRewardAttempt += 1;
    StartCoroutine(RetryAfter(&AdsManager::LoadRewardedAd, RetryDelay(_retryRewardAttempt)));
}

void AdsManager::OnRewardedAdDisplayed(const std::string&, const AdInfo&) {
    Count(_rvPlacement, &AdCounts::shown);
}

void AdsManager::OnRewardedAdClicked(const std::string&, const AdInfo&) {}

void AdsManager::OnRewardedAdDisplayFailed(const std::string&, const AdError&, const AdInfo&) {
    Count(_rvPlacement, &AdCounts::displayFailed);
    ReleaseClock();
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdHidden(const std::string&, const AdInfo&) {
    if (!rewardPaid_) Count(_rvPlacement, &AdCounts::closedEarly);
    ReleaseClock();
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdReceivedReward(const std::string&, const AdReward&, const AdInfo&) {
    if (AnalyticsEventSender* a = Analytics()) a->OnRewardedAddCompleted(_rvPlacement, _rvItem);
    Count(_rvPlacement, &AdCounts::rewarded);
    rewardPaid_ = true;
    // Once: a second reward notification finds nothing to run.
    std::function<void()> action = std::move(_rewardAction);
    _rewardAction = nullptr;
    if (action) action();
    ReleaseClock();
}

void AdsManager::OnInterstitialLoaded(const std::string&, const AdInfo&) { _retryInterAttempt = 0; }

void AdsManager::OnInterstitialLoadFailed(const std::string&, const AdError&) {
    _retryInterAttempt += 1;
    StartCoroutine(RetryAfter(&AdsManager::LoadInterstitial, RetryDelay(_retryInterAttempt)));
}

void AdsManager::OnInterstitialDisplayed(const std::string&, const AdInfo&) {
    Count(_interPlacement, &AdCounts::shown);
    ReleaseClock();
    if (AnalyticsEventSender* a = Analytics()) a->OnInterADCompleted(_interPlacement);
}

void AdsManager::OnInterstitialClicked(const std::string&, const AdInfo&) {}

void AdsManager::OnInterstitialDisplayFailed(const std::string&, const AdError&, const AdInfo&) {
    Count(_interPlacement, &AdCounts::displayFailed);
    ReleaseClock();
    LoadInterstitial();
}

void AdsManager::OnInterstitialHidden(const std::string&, const AdInfo&) {
    ReleaseClock();
    LoadInterstitial();
}

void AdsManager::OnBannerLoaded(const std::string&, const AdInfo&) { ActiveBanner(true); }

void AdsManager::OnBannerIgnored(const std::string&, const AdInfo&) {}

void AdsManager::OnBannerLoadFailed(const std::string&, const AdError&) {}

void AdsManager::OnAdRevenuePaidEvent(const std::string&, const AdInfo& info) {
    if (info.revenue == -1) return;
    SdkServices* s = SdkServices::Of(engine());
    AdNetwork* net = Network();
    if (!s || !net || !s->attribution()) return;
    AdRevenueReport r;
    r.networkName = info.networkName;
    r.mediationSource = net->MediationSource();
    r.revenue = info.revenue;
    r.currency = "USD";
    r.parameters = {{"countryCode", net->CountryCode()},
                    {"adUnitIdentifier", info.adUnitIdentifier},
                    {"placement", info.placement},
                    {"networkPlacement", info.networkPlacement}};
    s->attribution()->TrackAdRevenue(r);
    s->adStats().revenueReports += 1;
    std::ostringstream line;
    line << "Ad revenue paid: " << info.revenue << " USD from " << info.networkName << " ("
         << info.format << ", " << (info.placement.empty() ? "no placement" : info.placement)
         << ")";
    Log::Info(line.str());
}

}  // namespace ty
