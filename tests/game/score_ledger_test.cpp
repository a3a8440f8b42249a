#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/flow/ScoreBreakdownPanel.h"
#include "game/flow/ScoreLedger.h"

namespace ty::testing {
namespace {

// Cracks stand alone in scoring order; the rest fold into one line each, before doubling.
TEST(ScoreBreakdown, FoldsTicksAndBonusesAndAddsUpToTheTotal) {
    const ScoreItem items[] = {
        {ScoreKind::Tumble, -1, 0, 2, 1},        {ScoreKind::BoneCrack, 3, 12.7f, 24, 12},
        {ScoreKind::Tumble, -1, 0, 2, 1},        {ScoreKind::BoneCrack, 0, 10.0f, 20, 10},
        {ScoreKind::Distance, -1, 0, 18, 9},     {ScoreKind::Other, -1, 0, -3, 0},
        {ScoreKind::BoneCrack, 5, 11.2f, 11, 0},
    };
    const ScoreBreakdown b = BreakDown(items);
    ASSERT_EQ(b.lines.size(), 7u);
    const ScoreKind kinds[] = {ScoreKind::BoneCrack,  ScoreKind::BoneCrack, ScoreKind::BoneCrack,
                               ScoreKind::Tumble,     ScoreKind::Distance,  ScoreKind::Other,
                               ScoreKind::DoubleBonus};
    const int points[] = {12, 10, 11, 2, 9, -3, 33};
    int sum = 0;
    for (size_t i = 0; i < b.lines.size(); ++i) {
        EXPECT_EQ(b.lines[i].kind, kinds[i]) << i;
        EXPECT_EQ(b.lines[i].points, points[i]) << i;
        sum += b.lines[i].points;
    }
    EXPECT_EQ(b.lines[0].part, 3);
    EXPECT_FLOAT_EQ(b.lines[0].speed, 12.7f);
    EXPECT_EQ(b.lines[3].count, 2);
    EXPECT_EQ(b.total, 24 + 20 + 11 + 4 + 18 - 3);
    EXPECT_EQ(sum, b.total);

    // Nothing doubled, nothing folded: no bonus line and no empty lines.
    const ScoreItem plain[] = {{ScoreKind::BoneCrack, 1, 10.5f, 10, 0}};
    const ScoreBreakdown p = BreakDown(plain);
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_EQ(p.total, 10);
    EXPECT_TRUE(BreakDown({}).lines.empty());
}

// The game manager writes every way the score rises into the ledger, once, and a new
// run starts it afresh.
TEST_F(GameFixture, EveryScoreChangeOfARunIsInTheLedger) {
    gm->ActiveRagdoll();
    Frames(1);
    gm->isX2Score = true;
    SetPelvisSpeed(3.0f);
    gm->ScoreTick();
    Ragdoll()->PlaySFXBone(2, 11, 11.8f);
    gm->PlusScore(5, -1);
    const auto items = gm->scoreLedger.items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], (ScoreItem{ScoreKind::Tumble, -1, 0, 2, 1}));
    EXPECT_EQ(items[1], (ScoreItem{ScoreKind::BoneCrack, 2, 11.8f, 22, 11}));
    EXPECT_EQ(items[2], (ScoreItem{ScoreKind::Distance, -1, 0, 10, 5}));
    EXPECT_EQ(BreakDown(items).total, gm->scoreCount);
    // Without a measured speed the crack's score stands for it.
    gm->PlusScore(13, 1);
    EXPECT_FLOAT_EQ(gm->scoreLedger.items().back().speed, 13.0f);

    gm->ActivePlayer();
    gm->ActiveRagdoll();
    EXPECT_EQ(gm->scoreLedger.size(), 0u);
}

TEST_F(GameFixture, TheBreakdownPanelShowsFromTheEndMarkerAndFollowsLateCracks) {
    GameObject* holder = e.CreateGameObject("Breakdown");
    auto* view = holder->AddComponent<ScoreBreakdownPanel>();
    GameObject* panel = e.CreateGameObject("Panel", &holder->transform());
    view->panel = Ref<GameObject>(panel);
    view->lines = Ref<Text>(panel->AddComponent<Text>());
    gm->ActiveRagdoll();
    Frames(2);
    Ragdoll()->PlaySFXBone(Ragdoll()->_CharacterParts[0]->partId, 10, 10.4f);
    Frames(1);
    EXPECT_FALSE(panel->activeSelf()) << "shown before the run ended";

    SetPelvisSpeed(0.0f);
    gm->ScoreTick();
    gm->ScoreTick();
    ASSERT_TRUE(gm->isFinalActivated);
    Frames(1);
    EXPECT_TRUE(panel->activeSelf());
    const std::string part = Ragdoll()->_CharacterParts[0]->gameObject().name;
    EXPECT_NE(view->lines->text.find("Bone crack: " + part + " at 10.4 m/s  +10"),
              std::string::npos)
        << view->lines->text;
    EXPECT_NE(view->lines->text.find("TOTAL  " + std::to_string(gm->scoreCount)), std::string::npos)
        << view->lines->text;

    Ragdoll()->PlaySFXBone(1, 17, 17.0f);
    Frames(1);
    EXPECT_NE(view->lines->text.find("at 17.0 m/s  +17"), std::string::npos) << view->lines->text;
    EXPECT_NE(view->lines->text.find("TOTAL  " + std::to_string(gm->scoreCount)),
              std::string::npos);

    gm->ActivePlayer();
    Frames(1);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace ty::testing
