#include "content/ServiceReport.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/ScriptHooks.h"
#include "platform/services/JsonlAnalyticsSink.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/SdkServices.h"
#include "services/AdsManager.h"
#include "services/ServiceSettings.h"

namespace ty::content {
namespace {

nlohmann::ordered_json Counts(const AdCounts& c) {
    return {{"requests", c.requests}, {"refused", c.refused},
            {"shown", c.shown},       {"displayFailed", c.displayFailed},
            {"rewarded", c.rewarded}, {"closedEarly", c.closedEarly}};
}

void AdsField(Engine& e, nlohmann::ordered_json& r) {
    SdkServices* s = SdkServices::Of(e);
    if (!s) return;
    const AdStats& st = s->adStats();
    nlohmann::ordered_json ads = Counts(st.total);
    ads["mode"] = AdsModeName(s->adsMode());
    ads["timeScale"] = e.time().timeScale;
    AdsManager* m = AdsManager::instance.get();
    ads["manager"] = m != nullptr;
    if (m) {
        ads["cooldown"] = m->CooldownBetweenInterstitials;
        ads["lastInterShown"] = m->LastInterShown;
        ads["retryRewardAttempt"] = m->_retryRewardAttempt;
        ads["retryInterAttempt"] = m->_retryInterAttempt;
    }
    if (auto* local = dynamic_cast<LocalAdNetwork*>(s->ads())) {
        ads["bannerShown"] = local->bannerShown();
        ads["fullScreenShowing"] = local->IsShowingFullScreen();
    }
    ads["revenueReports"] = st.revenueReports;
    nlohmann::ordered_json by = nlohmann::ordered_json::object();
    for (const auto& [placement, c] : st.byPlacement) by[placement] = Counts(c);
    ads["byPlacement"] = std::move(by);
    r["ads"] = std::move(ads);
}

void AnalyticsField(Engine& e, nlohmann::ordered_json& r) {
    SdkServices* s = SdkServices::Of(e);
    if (!s) return;
    nlohmann::ordered_json a;
    a["enabled"] = AnalyticsSwitchedOn(e);
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const AnalyticsEvent& ev : s->analyticsSent()) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const auto& [k, v] : ev.parameters) params[k] = v;
        events.push_back({{"event", ev.name}, {"parameters", std::move(params)}});
    }
    a["events"] = std::move(events);
    a["flushes"] = s->analyticsFlushes();
    if (auto* file = dynamic_cast<JsonlAnalyticsSink*>(s->analytics())) {
        a["written"] = file->written();
        a["buffered"] = file->buffered();
        a["dropped"] = file->dropped();
        a["fileRefused"] = file->broken();
    }
    r["analytics"] = std::move(a);
}

}  // namespace

void RegisterServiceReportFields(ScriptHooks& hooks) {
    hooks.Register("ads", AdsField);
    hooks.Register("analytics", AnalyticsField);
}

}  // namespace ty::content
