#include "GameFixture.h"
#include "game/props/ActionInvoke.h"
#include "game/ragdoll/Enemy.h"

using namespace ty;
using ty::testing::GameFixture;

namespace {
struct LoggingEnemy : Behaviour<LoggingEnemy, Enemy> {
    std::vector<std::string>* log = nullptr;
    void ResetState() override { log->push_back("enemy"); }
    void ResetStateEditor() override { log->push_back("enemy-editor"); }
};
}  // namespace

TEST_F(GameFixture, EachStateChangeResetsTheMapInItsOrder) {
    std::vector<std::string> log;
    auto* enemy = e.CreateGameObject("enemy")->AddComponent<LoggingEnemy>();
    enemy->log = &log;
    registry->_Enemies.push_back(Ref<Enemy>(enemy));
    auto* prop = e.CreateGameObject("prop")->AddComponent<ActionInvoke>();
    prop->_Event.AddListener([&] { log.push_back("prop"); });
    Frames(1);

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
