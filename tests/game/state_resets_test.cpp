#include "GameFixture.h"
#include "game/props/ActionInvoke.h"
#include "game/ragdoll/Enemy.h"
#include "voxel/data/VoxelManager.h"

using namespace ty;
using ty::testing::GameFixture;

namespace {
struct LoggingEnemy : Behaviour<LoggingEnemy, Enemy> {
    std::vector<std::string>* log = nullptr;
    void ResetState() override { log->push_back("enemy"); }
    void ResetStateEditor() override { log->push_back("enemy-editor"); }
    void ActiveRagdollMine() override {}
};
}  // namespace

TEST_F(GameFixture, EachStateChangeResetsTheMapInItsOrder) {
    std::vector<std::string> log;
    auto* enemy = e.CreateGameObject("enemy")->AddComponent<LoggingEnemy>();
    enemy->log = &log;
    auto* prop = e.CreateGameObject("prop")->AddComponent<ActionInvoke>();
    prop->_Event.AddListener([&] { log.push_back("prop"); });
    Frames(1);  // both register before their first frame; the enemy stands up for play
    ASSERT_EQ(log, (std::vector<std::string>{"enemy"}));
    ASSERT_EQ(registry->_Enemies.size(), 1u);
    log.clear();

    gm->ActiveEditor();
    EXPECT_EQ(log, (std::vector<std::string>{"enemy-editor", "prop"}));
    log.clear();
    gm->ActivePlayer();
    EXPECT_EQ(log, (std::vector<std::string>{"prop", "enemy"}));
    log.clear();
    gm->ActiveRagdoll();  // the ragdoll switch leaves the map alone
    EXPECT_TRUE(log.empty());
    // Restarting while in a run resets again and hides the end marker.
    gm->isFinalActivated = true;
    gm->counterFinal = 2;
    gm->ActivePlayer();
    EXPECT_EQ(log, (std::vector<std::string>{"prop", "enemy"}));
    EXPECT_FALSE(gm->isFinalActivated);
    EXPECT_EQ(gm->counterFinal, 0);
    // A score survives the restart until the next ragdoll run.
    gm->scoreCount = 9;
    gm->ActivePlayer();
    EXPECT_EQ(gm->scoreCount, 9);
}

TEST_F(GameFixture, RestartBeginsWithTheDebrisOfEarlierRunsWithinBudget) {
    GameObject* managerObj = e.CreateGameObject("Voxels");
    auto* voxels = managerObj->AddComponent<VoxelManager>();
    voxels->debris.budget = 3;
    GameObject* piece = e.templates().Create("Piece");
    piece->AddComponent<BoxCollider>();
    piece->AddComponent<Rigidbody>();
    // Still flying when the run is restarted: too young to go on their own.
    for (int i = 0; i < 6; ++i)
        voxels->SpawnPooled(*piece, {3.0f * float(i), 20, 0}, Quaternion::identity());
    Frames(1);
    ASSERT_EQ(voxels->debris.Count(), 6);
    gm->ActiveRagdoll();
    EXPECT_EQ(voxels->debris.Count(), 6);  // a ragdoll run leaves it alone
    gm->ActivePlayer();
    EXPECT_EQ(voxels->debris.Count(), 3);
    Frames(60);
    EXPECT_EQ(voxels->debris.ShrinkingCount(), 0);
    EXPECT_EQ(voxels->debris.sentAway, 3);
}
