#pragma once
// The outside services a run talks to: the ad network, the attribution and
// analytics SDKs and the social SDK, owned together as one engine system.
// The app installs it (Session), with the local stand-ins on the desktop;
// tests install fakes. Game code reaches it through SdkServices::Of(engine)
// and copes with its absence.
//
// Each frame, first thing, it ticks the ad network with the real frame time
// and delivers its queued notifications on the main thread. It also keeps
// what the run did with the services, for the run report: the analytics
// events sent, in order, and the advertisement counts per placement.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/AttributionSink.h"
#include "platform/services/SocialSdk.h"

namespace ty {

class Engine;

// How a run advertises: off (the ads manager removes itself), the local
// network, or the local network with every load or every display failing.
enum class AdsMode { Off, Local, FailLoad, FailDisplay };
std::optional<AdsMode> ParseAdsMode(std::string_view text);
const char* AdsModeName(AdsMode mode);

struct AdCounts {
    int requests = 0;  // asked to show
    int refused = 0;   // nothing ready, or the cooldown
    int shown = 0;     // displayed
    int displayFailed = 0;
    int rewarded = 0;     // reward paid
    int closedEarly = 0;  // a rewarded one closed before its reward
};

struct AdStats {
    AdCounts total;
    std::map<std::string, AdCounts> byPlacement;
    int revenueReports = 0;

    // Adds one to the same counter of the total and of the placement.
    void Count(const std::string& placement, int AdCounts::*counter);
};

class SdkServices : public EngineSystem {
public:
    SdkServices(std::unique_ptr<AdNetwork> ads, std::unique_ptr<AttributionSink> attribution,
                std::unique_ptr<AnalyticsSink> analytics, std::unique_ptr<SocialSdk> social,
                AdsMode mode = AdsMode::Local);
    ~SdkServices() override;

    // Null when the app installed none.
    static SdkServices* Of(const Engine& engine);

    AdNetwork* ads() const { return ads_.get(); }
    AttributionSink* attribution() const { return attribution_.get(); }
    AnalyticsSink* analytics() const { return analytics_.get(); }
    SocialSdk* social() const { return social_.get(); }
    AdsMode adsMode() const { return mode_; }

    // Hands the event to the analytics SDK and remembers it.
    void SendAnalytics(AnalyticsEvent event);
    void FlushAnalytics();
    const std::vector<AnalyticsEvent>& analyticsSent() const { return sent_; }
    int analyticsFlushes() const { return flushes_; }

    AdStats& adStats() { return adStats_; }
    const AdStats& adStats() const { return adStats_; }

    void OnFrameBegin(Engine& engine) override;

private:
    std::unique_ptr<AdNetwork> ads_;
    std::unique_ptr<AttributionSink> attribution_;
    std::unique_ptr<AnalyticsSink> analytics_;
    std::unique_ptr<SocialSdk> social_;
    AdsMode mode_;
    std::vector<AnalyticsEvent> sent_;
    int flushes_ = 0;
    AdStats adStats_;
};

}  // namespace ty
