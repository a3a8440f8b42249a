#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlatYard.h"
#include "game/player/InputSystemUI.h"
#include "game/player/PlayerAnimation.h"
#include "platform/movement/WalkerController.h"

using namespace ty;
using ty::testing::FlatYard;

namespace {

// The animation states requested frame by frame while the character stands on
// the ground ("jump" or "fall" there is the fault), and how often the state changed.
struct Trace {
    std::vector<std::string> groundedStates;
    std::vector<std::string> all;
    int changes = 0;
    bool Saw(const std::string& s) const {
        for (auto& a : all)
            if (a == s) return true;
        return false;
    }
    bool AirPoseOnTheGround() const {
        for (auto& s : groundedStates)
            if (s == "jump" || s == "fall") return true;
        return false;
    }
};

struct WalkAnimation : FlatYard {
    Trace Record(int frames) {
        Trace t;
        std::string last = player()->_playerAnimation->lastAnimationState;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            PlayerController* pc = player();
            const std::string& s = pc->_playerAnimation->lastAnimationState;
            if (s != last) ++t.changes;
            last = s;
            t.all.push_back(s);
            if (pc->_WalkerController->isGrounded()) t.groundedStates.push_back(s);
        }
        return t;
    }
};

TEST_F(WalkAnimation, WalkingEachWayOnFlatGroundShowsWalkThroughout) {
    Record(30);  // stand up out of the pad
    for (Key key : {Key::W, Key::A, Key::S, Key::D}) {
        input->InjectKey(key, true);
        Trace walking = Record(180);
        input->InjectKey(key, false);
        Trace stopping = Record(30);
        SCOPED_TRACE(KeyName(key));
        EXPECT_TRUE(walking.Saw("walk"));
        EXPECT_FALSE(walking.AirPoseOnTheGround());
        // idle -> walk on the press, walk -> idle after the release, nothing else.
        EXPECT_LE(walking.changes + stopping.changes, 2);
        EXPECT_EQ(stopping.all.back(), "idle");
    }
    // The run report's trace agrees.
    const PlayerAnimation& pa = *player()->_playerAnimation.get();
    EXPECT_LE(pa.stateChanges(), 8);
    EXPECT_EQ(pa.statesSeen(), (std::vector<std::string>{"idle", "walk"}));
}

TEST_F(WalkAnimation, SpawnAndRestartStandInIdle) {
    // The character spawns a little sunk into the pad and is pushed out of it.
    Trace spawned = Record(60);
    EXPECT_FALSE(spawned.AirPoseOnTheGround());
    EXPECT_EQ(spawned.changes, 0);
    EXPECT_EQ(spawned.all.back(), "idle");

    gm().ActivePlayer();
    Trace restarted = Record(60);
    EXPECT_FALSE(restarted.AirPoseOnTheGround());
    EXPECT_EQ(restarted.changes, 0);

    gm().ActiveRagdoll();
    Frames(30);
    gm().ActivePlayer();
    Trace afterRagdoll = Record(60);
    EXPECT_FALSE(afterRagdoll.AirPoseOnTheGround());
    EXPECT_EQ(afterRagdoll.changes, 0);
}

TEST_F(WalkAnimation, AJumpShowsJumpThenFallAndLandsInIdle) {
    Record(30);
    ASSERT_TRUE(InputSystemUI::instance);
    InputSystemUI::instance->ActiveJump(true);
    Frames(2);
    InputSystemUI::instance->ActiveJump(false);
    Trace jump = Record(120);
    // Up, over the top, down, and standing again: no walk flashes in between.
    std::vector<std::string> order;
    for (auto& s : jump.all)
        if (order.empty() || order.back() != s) order.push_back(s);
    EXPECT_EQ(order, (std::vector<std::string>{"jump", "fall", "idle"}));
}

}  // namespace
