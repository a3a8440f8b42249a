// The double gate on the Playground under every advertising condition: the
// character is copied only once a rewarded advertisement pays, and at once
// when there is no advertising at all.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "LocalServices.h"
#include "game/player/PlayerController.h"
#include "game/props/GateX2.h"
#include "game/ragdoll/CharacterPart.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/physics/Collider.h"
#include "platform/services/LocalServices.h"
#include "services/AdsManager.h"

using namespace ty;
using ty::test::Game;

namespace {

struct GateCase {
    const char* name;
    bool services;  // false: no ad network installed at all
    AdsMode mode;
    bool watched;  // the advertisement is closed after its countdown, not before
    bool copies;
};

void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

struct Gate : Game, ::testing::WithParamInterface<GateCase> {};

TEST_P(Gate, CopiesTheMainCharacterOnlyWhenTheRewardIsPaidOrThereAreNoAds) {
    const GateCase& c = GetParam();
    test::LocalServices local;
    LocalAdSettings quick = LocalAdSettingsFor(c.mode, 1);
    quick.rewardedSeconds = 0.5;
    if (c.services) local.Install(e, c.mode, quick);
    Load("Playground");
    ASSERT_EQ(AdsManager::instance.get() != nullptr, c.services && c.mode != AdsMode::Off);
    auto* gate = e.CreateGameObject("Gate")->AddComponent<GateX2>();
    PlayerController& pc = *Gm()._playerController.get();
    Frames(1);

    // A body part of the character is not the character.
    gate->OnTriggerEnter(*pc._RagdollController->_CharacterParts[0]->GetComponent<Collider>());
    Frames(1);
    EXPECT_FALSE(Shown("AdFullScreen"));
    gate->OnTriggerEnter(*pc.GetComponent<CapsuleCollider>());
    Frames(c.watched ? 45 : 10);  // past the 0.5 s countdown, or well short of it
    if (Shown("AdFullScreen")) Press("BtnAdClose");
    Frames(2);
    EXPECT_EQ(Gm()._ClonedPlayers.size(), c.copies ? 2u : 0u);
    if (c.services && c.mode != AdsMode::Off) {
        // Exactly one request, whatever became of it: the gate asked and waited.
        const AdCounts& ad = local.Requests(GateX2::kPlacement);
        EXPECT_EQ(ad.requests, 1);
        EXPECT_EQ(ad.shown, c.mode == AdsMode::Local ? 1 : 0);
        EXPECT_EQ(ad.rewarded, c.copies ? 1 : 0);
    }
    // A clone walking through copies nothing more.
    if (c.copies) {
        PlayerController* clone = Gm()._ClonedPlayers[0].get();
        ASSERT_NE(clone, nullptr);
        gate->OnTriggerEnter(*clone->GetComponent<CapsuleCollider>());
        Frames(c.watched ? 45 : 10);
        if (Shown("AdFullScreen")) Press("BtnAdClose");
        Frames(2);
        EXPECT_EQ(Gm()._ClonedPlayers.size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ads, Gate,
    ::testing::Values(GateCase{"watched", true, AdsMode::Local, true, true},
                      GateCase{"closed_early", true, AdsMode::Local, false, false},
                      GateCase{"nothing_loads", true, AdsMode::FailLoad, true, false},
                      GateCase{"fails_to_show", true, AdsMode::FailDisplay, true, false},
                      GateCase{"ads_switched_off", true, AdsMode::Off, true, true},
                      GateCase{"no_ad_network", false, AdsMode::Off, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
