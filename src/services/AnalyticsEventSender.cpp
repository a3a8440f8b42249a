#include "services/AnalyticsEventSender.h"

#include "platform/services/SdkServices.h"
#include "services/ServiceSettings.h"

namespace ty {

void AnalyticsEventSender::Send(const std::string& name, AnalyticsParameters parameters,
                                bool sendNow) {
    SdkServices* services = SdkServices::Of(engine());
    if (!services || !AnalyticsSwitchedOn(engine())) return;
    services->SendAnalytics({name, std::move(parameters)});
    if (sendNow) services->FlushAnalytics();
}

void AnalyticsEventSender::SendEventStartLevel(const std::string& level) {
    Send("level_start", {{"scene_name", level}}, true);
}

void AnalyticsEventSender::SendEventSelectSkin(const std::string& skinName) {
    Send("set_skin", {{"skin_name", skinName}});
}

void AnalyticsEventSender::SendEventOpenEditor(const std::string& level) {
    Send("open_editor", {{"scene_name", level}});
}

void AnalyticsEventSender::SendEventSpawnObject(const std::string& obj_name) {
    Send("editor_spawn", {{"obj_name", obj_name}});
}

void AnalyticsEventSender::SendEventSetWeapon(const std::string& obj_name) {
    Send("set_weapon", {{"obj_name", obj_name}});
}

void AnalyticsEventSender::SendEventPlayPlayer(const std::string& level) {
    Send("restart_player", {{"scene_name", level}});
}

void AnalyticsEventSender::SendEventActivatedRagdoll(const std::string& level) {
    Send("activated_ragdoll", {{"scene_name", level}});
}

void AnalyticsEventSender::SendEventOpenMainMenu() { Send("open_menu"); }

void AnalyticsEventSender::SendEventSaveMap() { Send("save_map"); }

void AnalyticsEventSender::SendEventOffer(bool isActive) {
    Send(isActive ? "offer_start" : "offer_cancel");
}

void AnalyticsEventSender::SendEventCustom(const std::string& eventSend) { Send(eventSend); }

void AnalyticsEventSender::OnRewardedAddStarted(const std::string& placement,
                                                const std::string& itemReward) {
    Log::Info("rv_started");
    Send("rv_started", {{placement, itemReward}});
}

void AnalyticsEventSender::OnRewardedAddCompleted(const std::string& placement,
                                                  const std::string& itemReward) {
    Log::Info("rv_completed");
    Send("rv_completed", {{placement, itemReward}});
}

void AnalyticsEventSender::OnInterADStarted(const std::string& placement) {
    Log::Info("inter_started");
    Send("inter_started", {{"placement", placement}});
}

void AnalyticsEventSender::OnInterADCompleted(const std::string& placement) {
    Log::Info("inter_completed");
    Send("inter_completed", {{"placement", placement}});
}

}  // namespace ty
