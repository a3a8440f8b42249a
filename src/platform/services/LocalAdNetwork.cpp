#include "platform/services/LocalAdNetwork.h"

#include <algorithm>

namespace ty {

namespace {
// Frame times add up with rounding: sixty frames of 1/60 s must still make a second.
constexpr double kEpsilon = 1e-9;
}  // namespace

LocalAdNetwork::LocalAdNetwork(LocalAdSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed) {}

AdNotifications& LocalAdNetwork::notifications(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded:
            return rewarded;
        case AdFormat::Interstitial:
            return interstitial;
        case AdFormat::Banner:
            break;
    }
    return banner;
}

AdInfo LocalAdNetwork::Info(AdFormat f, const std::string& adUnitId,
                            const std::string& placement) const {
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.format = AdFormatName(f);
    info.placement = placement;
    info.networkName = kNetworkName;
    info.networkPlacement = std::string("promo_") + AdFormatName(f);
    info.revenue = settings_.revenue;
    return info;
}

void LocalAdNetwork::Initialize(const std::string&) {
    // Nothing to sign in to; the key is not needed by the game's own promotions.
    initialized_ = true;
    Post([this] { onSdkInitialized.Invoke(); });
}

void LocalAdNetwork::Load(AdFormat format, const std::string& adUnitId) {
    ++loadRequests_;
    Slot& s = slot(format);
    if (s.state != State::Empty) return;
    s.state = State::Loading;
    s.wait = settings_.loadDelaySeconds;
    s.adUnitId = adUnitId;
    if (s.wait <= kEpsilon) Answer(format);
}

bool LocalAdNetwork::IsReady(AdFormat format, const std::string&) const {
    return slot(format).state == State::Ready;
}

void LocalAdNetwork::Answer(AdFormat f) {
    Slot& s = slot(f);
    const std::string unit = s.adUnitId;
    // A fill rate of 1 never draws, so a run with fills only is the same whatever the seed.
    bool filled = settings_.fillRate >= 1.0f ||
                  (settings_.fillRate > 0.0f && random_.value() < settings_.fillRate);
    AdNotifications& n = notifications(f);
    if (filled) {
        s.state = State::Ready;
        AdInfo info = Info(f, unit, "");
        Post([&n, unit, info] { n.onLoaded.Invoke(unit, info); });
        if (f == AdFormat::Banner) bannerImpressionPaid_ = false;
    } else {
        s.state = State::Empty;
        AdError err{kNoFill, "No fill"};
        Post([&n, unit, err] { n.onLoadFailed.Invoke(unit, err); });
    }
}

void LocalAdNetwork::PostImpression(AdFormat f, const AdInfo& info) {
    AdNotifications& n = notifications(f);
    const std::string unit = info.adUnitIdentifier;
    Post([&n, unit, info] { n.onRevenuePaid.Invoke(unit, info); });
}

void LocalAdNetwork::Show(AdFormat format, const std::string& adUnitId,
                          const std::string& placement) {
    AdNotifications& n = notifications(format);
    AdInfo info = Info(format, adUnitId, placement);
    auto fail = [&](int code, const char* message) {
        AdError err{code, message};
        Post([&n, adUnitId, err, info] { n.onDisplayFailed.Invoke(adUnitId, err, info); });
    };
    if (format == AdFormat::Banner) return;
    Slot& s = slot(format);
    if (s.state != State::Ready) return fail(kNotReady, "No advertisement is ready");
    if (fullScreen_) return fail(kDisplayFailed, "Another advertisement is on screen");
    s.state = State::Empty;  // an advertisement is shown once
    if (settings_.failDisplay)
        return fail(kDisplayFailed, "The advertisement could not be displayed");
    FullScreenAd ad;
    ad.format = format;
    ad.adUnitId = adUnitId;
    ad.placement = placement;
    ad.impression = ++fullScreenImpressions_;
    ad.seconds =
        format == AdFormat::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
    ad.secondsLeft = ad.seconds;
    fullScreen_ = ad;
    Post([&n, adUnitId, info] { n.onDisplayed.Invoke(adUnitId, info); });
    PostImpression(format, info);
}

bool LocalAdNetwork::CanClose() const {
    if (!fullScreen_) return false;
    return fullScreen_->format == AdFormat::Rewarded || fullScreen_->secondsLeft <= kEpsilon;
}

void LocalAdNetwork::Close() {
    if (!CanClose()) return;
    AdFormat f = fullScreen_->format;
    AdInfo info = Info(f, fullScreen_->adUnitId, fullScreen_->placement);
    fullScreen_.reset();
    AdNotifications& n = notifications(f);
    const std::string unit = info.adUnitIdentifier;
    Post([&n, unit, info] { n.onHidden.Invoke(unit, info); });
}

void LocalAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position,
                                  Color background) {
    bannerCreated_ = true;
    bannerPosition_ = position;
    bannerBackground_ = background;
    // A new banner view loads afresh, even where an old one had filled.
    slot(AdFormat::Banner).state = State::Empty;
    Load(AdFormat::Banner, adUnitId);
}

void LocalAdNetwork::ShowBanner(const std::string&) {
    if (!bannerCreated_) return;
    if (!bannerWanted_) ++bannerImpression_;
    bannerWanted_ = true;
}

void LocalAdNetwork::HideBanner(const std::string&) { bannerWanted_ = false; }

void LocalAdNetwork::Tick(double realSeconds) {
    double dt = std::max(0.0, realSeconds);
    for (AdFormat f : {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner}) {
        Slot& s = slot(f);
        if (s.state != State::Loading) continue;
        s.wait -= dt;
        if (s.wait <= kEpsilon) Answer(f);
    }
    if (bannerShown() && !bannerImpressionPaid_) {
        bannerImpressionPaid_ = true;
        PostImpression(AdFormat::Banner,
                       Info(AdFormat::Banner, slot(AdFormat::Banner).adUnitId, ""));
    }
    if (!fullScreen_) return;
    FullScreenAd& ad = *fullScreen_;
    if (ad.secondsLeft > 0)
        ad.secondsLeft = ad.secondsLeft - dt <= kEpsilon ? 0.0 : ad.secondsLeft - dt;
    if (ad.format == AdFormat::Rewarded && ad.secondsLeft <= 0 && !ad.rewardEarned) {
        ad.rewardEarned = true;
        AdInfo info = Info(ad.format, ad.adUnitId, ad.placement);
        AdReward reward{"reward", 1};
        const std::string unit = ad.adUnitId;
        Post([this, unit, reward, info] { rewarded.onRewardReceived.Invoke(unit, reward, info); });
    }
}

}  // namespace ty
