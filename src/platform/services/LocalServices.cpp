#include "platform/services/LocalServices.h"

#include "platform/services/JsonlAnalyticsSink.h"

namespace ty {

LocalAdSettings LocalAdSettingsFor(AdsMode mode, uint32_t seed) {
    LocalAdSettings s;
    s.seed = seed;
    if (mode == AdsMode::FailLoad) s.fillRate = 0.0f;
    if (mode == AdsMode::FailDisplay) s.failDisplay = true;
    return s;
}

std::unique_ptr<SdkServices> MakeLocalServices(AdsMode mode, const std::string& analyticsFile,
                                               uint32_t seed) {
    return std::make_unique<SdkServices>(
        std::make_unique<LocalAdNetwork>(LocalAdSettingsFor(mode, seed)),
        std::make_unique<LocalAttributionSink>(),
        std::make_unique<JsonlAnalyticsSink>(analyticsFile), std::make_unique<LocalSocialSdk>(),
        mode);
}

}  // namespace ty
