#include "GameFixture.h"

using namespace ty;
using ty::testing::GameFixture;

TEST_F(GameFixture, SceneStartSpawnsTheCharacterInPlayerState) {
    EXPECT_EQ(gm->_GameState, GameState::Player);
    ASSERT_TRUE(gm->currentPlayer);
    EXPECT_EQ(gm->currentPlayer->tag, "Player");
    EXPECT_TRUE(gm->_playerController);
    EXPECT_TRUE(gm->_playerRagdoll);
    EXPECT_EQ(e.time().targetFrameRate, 60);
    EXPECT_EQ(ui->shownState, GameState::Player);
}

TEST_F(GameFixture, ScoreTicksEveryHalfSecondPlusAFrameAndEndsAtTheSecondSlowTick) {
    const double launchedAt = e.time().time;
    gm->ActiveRagdoll();
    EXPECT_EQ(gm->runStartTime, launchedAt);
    EXPECT_EQ(gm->runEndTime, -1.0);
    Frames(1);
    EXPECT_EQ(gm->_GameState, GameState::Ragdoll);
    EXPECT_FALSE(gm->currentPlayer);  // the character root is gone, its ragdoll stays
    ASSERT_TRUE(gm->currentRagdoll);
    EXPECT_EQ(gm->currentRagdoll->transform().parent(), nullptr);
    EXPECT_EQ(ScoreLine(), "SCORE: 0000");

    // Ticks land when the timer has passed 0.5 s: at frame dt 0.1 that is every sixth frame.
    gm->timerScore = 0;
    gm->scoreCount = 0;
    SetPelvisSpeed(3.0f);
    Frames(5, 0.1);
    EXPECT_EQ(gm->scoreCount, 0);
    Frames(1, 0.1);
    EXPECT_EQ(gm->scoreCount, 1);
    Frames(6, 0.1);
    EXPECT_EQ(gm->scoreCount, 2);
    EXPECT_EQ(ScoreLine(), "SCORE: 0002");
    // Slow, fast, slow: the run ends at the second slow tick though they are apart.
    SetPelvisSpeed(0.2f);
    Frames(6, 0.1);
    EXPECT_EQ(gm->counterFinal, 1);
    EXPECT_FALSE(gm->isFinalActivated);
    SetPelvisSpeed(2.0f);
    Frames(12, 0.1);
    EXPECT_EQ(gm->scoreCount, 4);
    EXPECT_EQ(gm->counterFinal, 1);
    SetPelvisSpeed(0.0f);
    Frames(5, 0.1);
    EXPECT_EQ(gm->runEndTime, -1.0);
    Frames(1, 0.1);
    EXPECT_TRUE(gm->isFinalActivated);
    EXPECT_TRUE(final->isActive);
    EXPECT_NEAR(gm->runEndTime, e.time().time, 1e-9);  // the run's end is when it was seen
    const double ended = gm->runEndTime;
    int after = gm->scoreCount;
    SetPelvisSpeed(5.0f);
    Frames(30, 0.1);
    EXPECT_EQ(gm->scoreCount, after);  // scoring stopped
    EXPECT_EQ(gm->runEndTime, ended);
    gm->ActivePlayer();
    gm->ActiveRagdoll();
    EXPECT_EQ(gm->runEndTime, -1.0);  // a new run has no end yet
}

TEST_F(GameFixture, DoubleScoreDoublesTicksBoneHitsAndTheDistanceBonus) {
    gm->ActiveRagdoll();
    Frames(1);
    gm->isX2Score = true;
    gm->scoreCount = 0;
    SetPelvisSpeed(3.0f);
    gm->ScoreTick();
    EXPECT_EQ(gm->scoreCount, 2);
    gm->PlusScore(11, 3);
    EXPECT_EQ(gm->scoreCount, 24);
    EXPECT_EQ(PopupCount(), 1);
    EXPECT_EQ(ScoreLine(), "SCORE: 0024");
    gm->PlusScore(5, -1);
    EXPECT_EQ(gm->scoreCount, 34);
    EXPECT_EQ(ScoreLine(), "SCORE: 0034");
}

TEST_F(GameFixture, HighScoreIsStoredOnlyWhenBeaten) {
    settings.SetInt("HighScore", 10);
    // The manager keeps its own copy of the record, so it has to be set along with the stored one.
    gm->highScore = 10;
    gm->ActiveRagdoll();
    Frames(1);
    gm->scoreCount = 0;
    gm->PlusScore(4, -1);
    EXPECT_EQ(settings.GetInt("HighScore"), 10);
    // 4 points left the record of 10 alone; 4 + 7 = 11 beats it, and the manager, the store and
    // the text all follow.
    gm->PlusScore(7, -1);
    EXPECT_EQ(gm->highScore, 11);
    EXPECT_EQ(settings.GetInt("HighScore"), 11);
    EXPECT_EQ(ui->highScoreText->text, "HIGH SCORE: 0011");
}

TEST_F(GameFixture, TransitionsFollowTheStateTable) {
    gm->ActiveRagdoll();
    Frames(1);
    // This reference turns false once the ragdoll is destroyed, which is how its removal is
    // checked below.
    Ref<GameObject> ragdoll = gm->currentRagdoll;
    gm->ActiveRagdoll();  // no character: nothing
    EXPECT_EQ(gm->currentRagdoll, ragdoll);
    gm->ActivePlayer();
    Frames(1);
    EXPECT_EQ(gm->_GameState, GameState::Player);
    EXPECT_FALSE(ragdoll);
    EXPECT_TRUE(gm->currentPlayer);
    gm->ActiveEditor();
    Frames(1);
    EXPECT_EQ(gm->_GameState, GameState::Editor);
    EXPECT_FALSE(gm->currentPlayer);
    EXPECT_TRUE(spawner->isEditorMode);
    EXPECT_EQ(ui->shownState, GameState::Editor);
    gm->ActiveEditor();  // already there
    EXPECT_EQ(gm->_GameState, GameState::Editor);
    gm->ActivePlayer();
    Frames(1);
    EXPECT_EQ(gm->_GameState, GameState::Player);
    EXPECT_FALSE(spawner->isEditorMode);
}

TEST_F(GameFixture, EnteringTheEditorPlacesItsCameraAboveTheSpawnOnce) {
    GameObject* cam = e.CreateGameObject("EditorCamera");
    gm->editorCamera = Ref<GameObject>(cam);
    spawner->transform().setPosition({3, 0, 4});
    gm->ActiveEditor();
    EXPECT_EQ(cam->transform().position(), (Vector3{3, 2, 4}));
    gm->ActivePlayer();
    cam->transform().setPosition({9, 9, 9});
    // The second entry keeps the camera where it was left instead of moving it back above the
    // spawn point.
    gm->ActiveEditor();
    EXPECT_EQ(cam->transform().position(), (Vector3{9, 9, 9}));
}

TEST_F(GameFixture, CopyPlayerPlacesTheFirstPairOneMetreEitherSide) {
    GameObject* p = gm->currentPlayer.get();
    p->transform().setPosition({2, 0, 5});
    p->transform().setRotation(Quaternion::Euler(0, 90, 0));  // right axis = world -Z
    gm->CopyPlayer();
    ASSERT_EQ(gm->_ClonedPlayers.size(), 2u);
    Vector3 a = gm->_ClonedPlayers[0]->transform().position();
    Vector3 b = gm->_ClonedPlayers[1]->transform().position();
    // The first clone goes along the right axis, from z = 5 to 4, and the second goes the opposite
    // way to 6.
    EXPECT_NEAR(a.x, 2.0f, 1e-5f);
    EXPECT_NEAR(a.z, 4.0f, 1e-5f);
    EXPECT_NEAR(b.z, 6.0f, 1e-5f);
    // Later pairs scatter within 1.5 m on the ground plane.
    for (int i = 0; i < 3; ++i) gm->CopyPlayer();
    ASSERT_EQ(gm->_ClonedPlayers.size(), 8u);
    for (size_t i = 2; i < 8; ++i) {
        Vector3 c = gm->_ClonedPlayers[i]->transform().position();
        EXPECT_FLOAT_EQ(c.y, 0.0f);
        EXPECT_LE(Vector3::Distance(c, {2, 0, 5}), 1.5f + 1e-4f);
    }
    gm->CopyPlayer();  // 8 clones: no more
    EXPECT_EQ(gm->_ClonedPlayers.size(), 8u);
    // Switching to ragdoll takes the clones along; restarting removes everything.
    gm->ActiveRagdoll();
    EXPECT_EQ(gm->_ClonedRagdolls.size(), 8u);
    for (auto& c : gm->_ClonedPlayers) EXPECT_TRUE(c->isRagdollActive);
    gm->ActivePlayer();
    Frames(1);
    EXPECT_TRUE(gm->_ClonedPlayers.empty());
    EXPECT_TRUE(gm->_ClonedRagdolls.empty());
    // One of each is left because the new character brings both controllers; any clone still alive
    // would raise the counts.
    EXPECT_EQ(e.FindObjectsOfType<PlayerController>().size(), 1u);
    EXPECT_EQ(e.FindObjectsOfType<RagdollController>().size(), 1u);
}

TEST_F(GameFixture, KickPlaysAndPlayIdleEndsTheAttack) {
    PlayerController* pc = gm->_playerController.get();
    gm->KickPlayer();
    EXPECT_TRUE(pc->isAttak);
    EXPECT_EQ(pc->_playerAnimation->lastAnimationState, "kick");
    // Without the freeze, these frames would let the standing character's own animation replace
    // the kick.
    Frames(3);
    EXPECT_EQ(pc->_playerAnimation->lastAnimationState, "kick");  // movement selection is frozen
    // Set by hand so that PlayIdle is seen to clear both attack flags.
    pc->SetIsCheckAttak(true);
    pc->PlayIdle();
    EXPECT_FALSE(pc->isAttak);
    EXPECT_FALSE(pc->isCheckAttak);
    EXPECT_EQ(pc->_playerAnimation->lastAnimationState, "idle");
}

TEST_F(GameFixture, RagdollLaunchAndVelocityHelpers) {
    RagdollController* rc = Ragdoll();
    gm->ActiveRagdoll();
    EXPECT_TRUE(rc->isRagdollActived);
    for (auto& b : rc->_Bodies) EXPECT_FALSE(b->isKinematic());
    // Launched with 100 along the character's forward plus 50 up.
    Vector3 v = rc->_Bodies[0]->velocity() * rc->_Bodies[0]->mass();
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_NEAR(v.y, 50.0f, 1e-3f);
    EXPECT_NEAR(v.z, 100.0f, 1e-3f);
    // Body 0 takes the full velocity, bodies 1 and 2 take half. With false the old velocity is
    // replaced.
    rc->SetPlevisVelocity({10, 0, 0}, false);
    EXPECT_NEAR(rc->_Bodies[0]->velocity().x, 10.0f, 1e-4f);
    EXPECT_NEAR(rc->_Bodies[1]->velocity().x, 5.0f, 1e-4f);
    EXPECT_NEAR(rc->_Bodies[2]->velocity().x, 5.0f, 1e-4f);
    // With true it is added instead: 10 + 10 and 5 + 5.
    rc->SetPlevisVelocity({10, 0, 0}, true);
    EXPECT_NEAR(rc->_Bodies[0]->velocity().x, 20.0f, 1e-4f);
    EXPECT_NEAR(rc->_Bodies[1]->velocity().x, 10.0f, 1e-4f);
    // Exactly 20 also shows that the launch's upward and forward speed went when the velocity was
    // replaced.
    EXPECT_NEAR(rc->GetMagnitude(), 20.0f, 1e-4f);
}

TEST_F(GameFixture, PointsScoredAfterTheEndReachTheScoreLineTheHighScoreAndTheStore) {
    gm->ActiveRagdoll();
    Frames(3);  // past the launch
    SetPelvisSpeed(0.0f);
    for (int i = 0; i < 120 && !gm->isFinalActivated; ++i) Frames(1);
    ASSERT_TRUE(gm->isFinalActivated);
    const int atEnd = gm->scoreCount;
    ASSERT_LT(atEnd, 100);
    // The ragdoll slides on and cracks twice: no tick is left to show them.
    gm->PlusScore(40, 1);
    gm->PlusScore(60, 2);
    const int total = atEnd + 100;
    EXPECT_EQ(gm->scoreCount, total);
    EXPECT_EQ(gm->highScore, total);
    EXPECT_EQ(settings.GetInt("HighScore"), total);
    EXPECT_EQ(ScoreLine(), "SCORE: 0" + std::to_string(total));
    EXPECT_EQ(ui->highScoreText->text, "HIGH SCORE: 0" + std::to_string(total));
}

TEST_F(GameFixture, TemplateIdsOutsideTheSpawnersListsSpawnNothingAndSaySoOnce) {
    GameObject* car = e.templates().Create("Car");
    spawner->carTemplates.push_back(Ref<GameObject>(car));
    const int before = e.liveObjectCount();
    LogCapture log;
    for (int id : {-1, 1, 7}) gm->SpawnCar(id);
    gm->SpawnWeapon(0);  // this spawner holds no weapons
    EXPECT_EQ(e.liveObjectCount(), before);
    EXPECT_EQ(
        log.Count("no car template with this id (id = -1, not in 0..0); SpawnCar did nothing"), 1u);
    EXPECT_EQ(log.Count("no car template with this id"), 1u);
    EXPECT_EQ(log.Count("no weapon template with this id (id = 0, but there is nothing to index)"),
              1u);
    gm->SpawnCar(0);
    EXPECT_EQ(e.liveObjectCount(), before + 1);
}
