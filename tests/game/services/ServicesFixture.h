#pragma once
// A bare scene with the services installed: the local ad network (answering
// loads at once), attribution in memory, a recording analytics SDK and the
// social stand-in. The scene holds the ads manager, the analytics sender and
// a bare interface controller (the pause and ResetTime). The game clock is
// the engine's, driven by frames of exact binary lengths.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "game/flow/UIController.h"
#include "platform/core/Core.h"
#include "platform/io/SettingsStore.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/SdkServices.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEventSender.h"

namespace ty::testing {

struct RecordingSink : AnalyticsSink {
    std::vector<AnalyticsEvent> logged;
    std::vector<size_t> flushedAt;  // events logged when each flush came
    void LogEvent(const AnalyticsEvent& e) override { logged.push_back(e); }
    void Flush() override { flushedAt.push_back(logged.size()); }
};

// The local network, noting the game time of every load.
struct TimedNetwork : LocalAdNetwork {
    Engine* engine = nullptr;
    std::vector<std::pair<AdFormat, double>> loads;
    using LocalAdNetwork::LocalAdNetwork;
    void Load(AdFormat f, const std::string& unit) override {
        loads.push_back({f, engine->time().time});
        LocalAdNetwork::Load(f, unit);
    }
    std::vector<double> LoadTimes(AdFormat f) const {
        std::vector<double> out;
        for (auto& [format, t] : loads)
            if (format == f) out.push_back(t);
        return out;
    }
};

struct ServicesFixture : ::testing::Test {
    SettingsStore settings;  // memory only
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(3);
    Engine* e = engine.get();
    TimedNetwork* net = nullptr;
    LocalAttributionSink* attribution = nullptr;
    RecordingSink* sink = nullptr;
    LocalSocialSdk* social = nullptr;
    SdkServices* services = nullptr;
    UIController* ui = nullptr;
    // Scene options, read when the scene is built.
    bool withInterface = true;
    bool isTest = false;

    static constexpr double kDt = 0.25;  // exact, so game times are exact

    static LocalAdSettings Settings() {
        LocalAdSettings s;
        s.loadDelaySeconds = 0;
        s.rewardedSeconds = 5;
        s.interstitialSeconds = 3;
        return s;
    }

    void Install(LocalAdSettings adSettings = Settings(), AdsMode mode = AdsMode::Local,
                 bool socialFails = false) {
        auto n = std::make_unique<TimedNetwork>(adSettings);
        n->engine = e;
        net = n.get();
        auto a = std::make_unique<LocalAttributionSink>();
        attribution = a.get();
        auto s = std::make_unique<RecordingSink>();
        sink = s.get();
        auto so = std::make_unique<LocalSocialSdk>(socialFails);
        social = so.get();
        services = e->AddSystem(std::make_unique<SdkServices>(std::move(n), std::move(a),
                                                              std::move(s), std::move(so), mode));
    }

    // Registers and loads the scene; one frame runs the managers' Start.
    void Start(const char* scene = "Ads") {
        e->SetSettings(&settings);
        if (!e->HasScene("Ads")) {
            e->RegisterScene("Ads", [this](Engine& en) {
                AdsManager* m = en.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
                m->isTest = isTest;
                en.CreateGameObject("Analytics")->AddComponent<AnalyticsEventSender>();
                ui = withInterface ? en.CreateGameObject("UI")->AddComponent<UIController>()
                                   : nullptr;
            });
            e->RegisterScene("Other", [this](Engine& en) {
                AdsManager::Create(en);
                en.CreateGameObject("Analytics")->AddComponent<AnalyticsEventSender>();
                ui = nullptr;
            });
        }
        ASSERT_TRUE(e->LoadSceneNow(scene));
        Frames(1);
    }

    void TearDown() override { engine.reset(); }
    // A fresh engine, for one case of a table; the settings stay.
    void Reset() {
        engine.reset();
        engine = std::make_unique<Engine>(3);
        e = engine.get();
    }

    void Frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) e->Frame(dt);
    }
    // Frames until the game clock reaches `t` (frames keep going while it is stopped).
    void StepTo(double t) {
        for (int guard = 0; e->time().time < t - 1e-9 && guard < 100000; ++guard) e->Frame(kDt);
    }
    // Waits out the countdown and presses the overlay's close button.
    void CloseAd() {
        for (int guard = 0; !net->CanClose() && guard < 1000; ++guard) Frames(1);
        net->Close();
        Frames(1);
    }
    AdsManager* Ads() const { return AdsManager::instance.get(); }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (auto& ev : services->analyticsSent()) out.push_back(ev.name);
        return out;
    }
    const AdCounts& Counts(const std::string& placement) {
        return services->adStats().byPlacement[placement];
    }
};

}  // namespace ty::testing
