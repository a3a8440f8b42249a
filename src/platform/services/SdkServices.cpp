#include "platform/services/SdkServices.h"

#include "platform/core/Engine.h"

namespace ty {

std::optional<AdsMode> ParseAdsMode(std::string_view text) {
    for (AdsMode m : {AdsMode::Off, AdsMode::Local, AdsMode::FailLoad, AdsMode::FailDisplay})
        if (text == AdsModeName(m)) return m;
    return std::nullopt;
}

const char* AdsModeName(AdsMode mode) {
    switch (mode) {
        case AdsMode::Off:
            return "off";
        case AdsMode::Local:
            return "local";
        case AdsMode::FailLoad:
            return "fail-load";
        case AdsMode::FailDisplay:
            return "fail-display";
    }
    return "local";
}

void AdStats::Count(const std::string& placement, int AdCounts::*counter) {
    total.*counter += 1;
    byPlacement[placement].*counter += 1;
}

SdkServices::SdkServices(std::unique_ptr<AdNetwork> ads,
                         std::unique_ptr<AttributionSink> attribution,
                         std::unique_ptr<AnalyticsSink> analytics,
                         std::unique_ptr<SocialSdk> social, AdsMode mode)
    : ads_(std::move(ads)),
      attribution_(std::move(attribution)),
      analytics_(std::move(analytics)),
      social_(std::move(social)),
      mode_(mode) {}

// The sink's own destructor sends what is still buffered: the end of the run.
SdkServices::~SdkServices() = default;

SdkServices* SdkServices::Of(const Engine& engine) { return engine.GetSystem<SdkServices>(); }

void SdkServices::SendAnalytics(AnalyticsEvent event) {
    if (analytics_) analytics_->LogEvent(event);
    sent_.push_back(std::move(event));
}

void SdkServices::FlushAnalytics() {
    ++flushes_;
    if (analytics_) analytics_->Flush();
}

void SdkServices::OnFrameBegin(Engine& engine) {
    if (!ads_) return;
    ads_->Tick(engine.time().unscaledDeltaTime);
    ads_->DeliverNotifications();
}

}  // namespace ty
