#pragma once
// Turns game moments into named analytics events. One sender is placed in
// each scene; the last one created is `instance`. Callers test `instance`
// (a scene without a sender sends nothing). Events go to the run's analytics
// SDK (SdkServices) while the "AnalyticsEnabled" switch is on. Every value
// the game sends is a string.
#include <string>

#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"
#include "platform/services/AnalyticsSink.h"

namespace ty {

class AnalyticsEventSender : public Behaviour<AnalyticsEventSender> {
public:
    static inline SceneSingleton<AnalyticsEventSender> instance;

    void Awake() override { instance.Claim(*this); }

    // "level_start" {scene_name}, then the SDK's buffer is sent at once.
    void SendEventStartLevel(const std::string& level);
    void SendEventSelectSkin(const std::string& skinName);
    void SendEventOpenEditor(const std::string& level);
    void SendEventSpawnObject(const std::string& obj_name);
    void SendEventSetWeapon(const std::string& obj_name);
    void SendEventPlayPlayer(const std::string& level);
    void SendEventActivatedRagdoll(const std::string& level);
    void SendEventOpenMainMenu();
    void SendEventSaveMap();
    // "offer_start" when shown, "offer_cancel" when cancelled.
    void SendEventOffer(bool isActive);
    // An event with no parameters.
    void SendEventCustom(const std::string& eventSend);

    // The advertisement events also write their name to the log. The rewarded
    // ones carry one entry: placement -> item.
    void OnRewardedAddStarted(const std::string& placement, const std::string& itemReward);
    void OnRewardedAddCompleted(const std::string& placement, const std::string& itemReward);
    void OnInterADStarted(const std::string& placement);
    void OnInterADCompleted(const std::string& placement);

private:
    void Send(const std::string& name, AnalyticsParameters parameters = {}, bool sendNow = false);
};

}  // namespace ty
