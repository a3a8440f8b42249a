#pragma once
// The desktop's services for interface tests: the local ad network (loads
// answer at once, so advertisements are ready from the first frame) and an
// analytics SDK that records what it is sent.
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/SdkServices.h"

namespace ty::test {

struct RecordedAnalytics : AnalyticsSink {
    std::vector<AnalyticsEvent> logged;
    int flushes = 0;
    void LogEvent(const AnalyticsEvent& e) override { logged.push_back(e); }
    void Flush() override { ++flushes; }
};

struct LocalServices {
    SdkServices* services = nullptr;
    LocalAdNetwork* net = nullptr;
    RecordedAnalytics* analytics = nullptr;

    // `s` as given, but loads always answer at once.
    void Install(Engine& e, AdsMode mode = AdsMode::Local, LocalAdSettings s = {}) {
        s.loadDelaySeconds = 0;
        auto n = std::make_unique<LocalAdNetwork>(s);
        net = n.get();
        auto a = std::make_unique<RecordedAnalytics>();
        analytics = a.get();
        services = e.AddSystem(
            std::make_unique<SdkServices>(std::move(n), std::make_unique<LocalAttributionSink>(),
                                          std::move(a), std::make_unique<LocalSocialSdk>(), mode));
    }
    const AdCounts& Requests(const std::string& placement) {
        return services->adStats().byPlacement[placement];
    }
};

}  // namespace ty::test
