/*
 * Steps an AnimationPlayer through plays, fades, events and bad data, and reads back weights, bone
 * poses and handler counts. The fixture builds a Hips and Spine chain with two constant-pose
 * states, so a blended pose shows the weights directly: a hip height of 1.5 is half idle and half
 * walk. Tests add states and handlers, call Play or CrossFade, and then mostly call Advance
 * themselves; engine frames are used where start-up, enabling or destruction matters. Many steps
 * are 0.125 or 0.25 s, which floats hold exactly, so times land precisely on clip ends and event
 * marks.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Core.h"

using namespace ty;

namespace {

// Stands in for a game component whose methods clips call by name.
struct Attacker : Behaviour<Attacker> {
    AnimationPlayer* player = nullptr;
    int checks = 0;
    bool checkValue = false;
    int idles = 0;
    // Lets a test see whether the handler still ran after the component is gone, when the counters
    // above can no longer be read.
    int* checksSeen = nullptr;  // outlives the component
    void SetIsCheckAttak(bool v) {
        ++checks;
        if (checksSeen) ++*checksSeen;
        checkValue = v;
    }
    void PlayIdle() {
        ++idles;
        // When a clip event calls this, the player is asked to change state in the middle of its
        // own Advance.
        if (player) player->CrossFade("idle", 0.25f);
    }
};

// One key per track holds the same pose for the whole clip, so the sampled time has no effect on
// the result. Bone paths are relative to the player's object, which makes the spine "Hips/Spine".
AnimationClip Constant(const char* name, float hipsY, float spineYaw, bool loop = true) {
    AnimationClip c(name, 1.0f, loop);
    c.AddPositionKey("Hips", 0.0f, {0, hipsY, 0});
    c.AddRotationKey("Hips/Spine", 0.0f, Quaternion::Euler(0, spineYaw, 0));
    return c;
}

class AnimationPlayerTest : public ::testing::Test {
protected:
    AnimationPlayerTest() {
        hips = e.CreateGameObject("Hips", &root->transform());
        spine = e.CreateGameObject("Spine", &hips->transform());
        player = root->AddComponent<AnimationPlayer>();
        // The two states differ in both tracks, height 1 against 2 and yaw 0 against 90, so either
        // bone reveals the blend.
        player->AddState("idle", Constant("Idle", 1.0f, 0.0f));
        player->AddState("walk", Constant("Walk", 2.0f, 90.0f));
    }
    float HipsY() const { return hips->transform().localPosition().y; }
    // Measures the unsigned angle from identity. It equals the yaw here because the tests turn the
    // spine only about Y, but it cannot tell left from right.
    float SpineYaw() const {
        return Quaternion::Angle(spine->transform().localRotation(), Quaternion::identity());
    }

    // Order matters: root's initialiser uses e, and both must be ready before the constructor body
    // hangs the bones under root.
    Engine e;
    GameObject* root = e.CreateGameObject("Character");
    GameObject* hips;
    GameObject* spine;
    AnimationPlayer* player;
};

}  // namespace

TEST_F(AnimationPlayerTest, FullCrossFadeTakesTheFadeTime) {
    player->Play("idle");
    player->Advance(0.1f);
    EXPECT_FLOAT_EQ(HipsY(), 1.0f);
    player->CrossFade("walk", 0.5f);
    // The target counts as the playing state from the moment the fade starts, even though idle
    // still has all the weight.
    EXPECT_TRUE(player->IsPlaying("walk"));
    EXPECT_FALSE(player->IsPlaying("idle"));
    player->Advance(0.25f);
    // Weights move linearly: 0.25 s of a 0.5 s fade gives one half each, so the height is 0.5 * 1
    // + 0.5 * 2 = 1.5 and the yaw is 45.
    EXPECT_NEAR(player->GetWeight("walk"), 0.5f, 1e-6f);
    EXPECT_NEAR(player->GetWeight("idle"), 0.5f, 1e-6f);
    EXPECT_NEAR(HipsY(), 1.5f, 1e-5f);
    EXPECT_NEAR(SpineYaw(), 45.0f, 0.05f);
    player->Advance(0.25f);
    EXPECT_FLOAT_EQ(player->GetWeight("walk"), 1.0f);
    EXPECT_FLOAT_EQ(player->GetWeight("idle"), 0.0f);
    EXPECT_FLOAT_EQ(HipsY(), 2.0f);
}

TEST_F(AnimationPlayerTest, FadingBackMidwayTakesOnlyTheRemainingFraction) {
    player->Play("idle");
    player->CrossFade("walk", 1.0f);
    player->Advance(0.25f);
    ASSERT_NEAR(player->GetWeight("idle"), 0.75f, 1e-6f);
    // Idle is still fading out, so it carries on rather than restarting.
    player->CrossFade("idle", 1.0f);
    // Idle only has to regain the 0.25 it lost, so a 1 s fade ends after 0.25 s: 0.75, then 0.875,
    // then 1.
    player->Advance(0.125f);
    EXPECT_NEAR(player->GetWeight("idle"), 0.875f, 1e-6f);
    EXPECT_NEAR(player->GetWeight("walk"), 0.125f, 1e-6f);
    player->Advance(0.125f);
    EXPECT_FLOAT_EQ(player->GetWeight("idle"), 1.0f);
    EXPECT_FLOAT_EQ(player->GetWeight("walk"), 0.0f);
    // Idle's clock kept running through both fades: 0.25 + 0.125 + 0.125 s of a 1 s clip. A
    // restart on fading back would give 0.25.
    EXPECT_NEAR(player->GetNormalizedTime("idle"), 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(HipsY(), 1.0f);
}

TEST_F(AnimationPlayerTest, KeysInterpolateLinearlyAndBySlerp) {
    AnimationClip c("Swing", 2.0f, false);
    c.AddPositionKey("Hips", 2.0f, {4, 0, 0});  // out of order on purpose
    c.AddPositionKey("Hips", 0.0f, {0, 0, 0});
    c.AddRotationKey("Hips/Spine", 0.0f, Quaternion::identity());
    c.AddRotationKey("Hips/Spine", 2.0f, Quaternion::Euler(0, 90, 0));
    player->AddState("swing", c);
    player->Play("swing");
    player->Advance(0.5f);
    // 0.5 s is a quarter of the 2 s clip, so the position is 4 * 0.25 = 1 and the yaw 90 * 0.25 =
    // 22.5.
    EXPECT_NEAR(hips->transform().localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(SpineYaw(), 22.5f, 0.05f);
    player->Advance(5.0f);  // holds the last key once finished
    EXPECT_NEAR(hips->transform().localPosition().x, 4.0f, 1e-5f);
    EXPECT_NEAR(SpineYaw(), 90.0f, 0.05f);
    // Time stops at the clip's end rather than running on to 5.5 / 2 = 2.75, and a finished state
    // without an exit remains the current one.
    EXPECT_FLOAT_EQ(player->GetNormalizedTime("swing"), 1.0f);
    EXPECT_TRUE(player->IsPlaying("swing"));
}

TEST_F(AnimationPlayerTest, BoneMissingFromOneClipBlendsTowardsItsRestPose) {
    AnimationClip still("Still", 1.0f, true);
    still.AddPositionKey("Hips", 0.0f, {0, 1, 0});  // no spine track
    player->AddState("still", still);
    // Fixes the rest rotation before the first Play. The later fade heads for this pose, because
    // "still" has no spine track to supply one.
    spine->transform().setLocalRotation(Quaternion::identity());
    player->Play("walk");
    player->Advance(0.1f);
    ASSERT_NEAR(SpineYaw(), 90.0f, 0.05f);
    player->CrossFade("still", 1.0f);
    player->Advance(0.5f);
    EXPECT_NEAR(SpineYaw(), 45.0f, 0.05f);
    player->Advance(0.5f);
    // Nothing animates the spine any more: it stays where the fade left it.
    EXPECT_NEAR(SpineYaw(), 0.0f, 0.05f);
    // Turned by hand to prove that the player no longer writes this bone; otherwise the 30 degrees
    // would be overwritten on the next step.
    spine->transform().setLocalRotation(Quaternion::Euler(0, 30, 0));
    player->Advance(0.5f);
    EXPECT_NEAR(SpineYaw(), 30.0f, 0.05f);
}

TEST_F(AnimationPlayerTest, LoopEventsFireOncePerPassIncludingLargeSteps) {
    AnimationClip c("Run", 1.0f, true);
    c.AddEvent(0.0f, "Start");
    c.AddEvent(0.5f, "Step");
    player->AddState("run", c);
    int starts = 0, steps = 0;
    player->AddEventHandler("Start", [&] { ++starts; });
    player->AddEventHandler("Step", [&] { ++steps; });
    player->Play("run");
    // 24 steps of 0.125 s end exactly at 3.0. Step fires at 0.5, 1.5 and 2.5, and Start at 0, 1, 2
    // and 3.
    for (int i = 0; i < 24; ++i) player->Advance(0.125f);  // exactly 3 passes
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(starts, 4);  // the start of the fourth pass too
    EXPECT_NEAR(player->GetNormalizedTime("run"), 3.0f, 1e-5f);
    // Goes from 3.0 to 5.25, passing Step at 3.5 and 4.5 and Start at 4 and 5, so each count rises
    // by two.
    player->Advance(2.25f);  // wraps twice in one step
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(starts, 6);
}

TEST_F(AnimationPlayerTest, ClipEventsCallComponentMethodsWithTheirParameter) {
    auto* attacker = root->AddComponent<Attacker>();
    attacker->player = player;
    AnimationClip kick("Kick", 0.8f, false);
    kick.AddPositionKey("Hips", 0.0f, {0, 3, 0});
    // The integer 1 arrives at the bool parameter as true.
    kick.AddEvent(0.3f, "SetIsCheckAttak", 1);
    // Placed exactly on the clip's end. The steps jump from 0.75 to 0.875, so the event must still
    // fire when a step overshoots the end.
    kick.AddEvent(0.8f, "PlayIdle");
    player->AddState("kick", kick);
    player->AddEventHandler("SetIsCheckAttak", attacker, &Attacker::SetIsCheckAttak);
    player->AddEventHandler("PlayIdle", attacker, &Attacker::PlayIdle);
    player->Play("idle");
    player->CrossFade("kick", 0.25f);
    // 2.5 s is enough for the kick, its closing PlayIdle event and the 0.25 s fade back to idle,
    // so the kick's weight ends at zero.
    for (int i = 0; i < 20; ++i) player->Advance(0.125f);
    EXPECT_EQ(attacker->checks, 1);
    EXPECT_TRUE(attacker->checkValue);
    EXPECT_EQ(attacker->idles, 1);
    EXPECT_TRUE(player->IsPlaying("idle"));
    EXPECT_FLOAT_EQ(player->GetWeight("kick"), 0.0f);

    // Kicking again starts the finished clip over.
    player->CrossFade("kick", 0.25f);
    for (int i = 0; i < 20; ++i) player->Advance(0.125f);
    EXPECT_EQ(attacker->checks, 2);
    EXPECT_EQ(attacker->idles, 2);

    // A handler on a destroyed component is skipped.
    int seen = 0;
    attacker->checksSeen = &seen;
    player->Play("kick");
    e.Destroy(attacker);
    // A frame of zero length carries out the destruction without moving the clip past any event.
    e.Frame(0.0f);
    for (int i = 0; i < 10; ++i) player->Advance(0.125f);
    EXPECT_EQ(seen, 0);
}

TEST_F(AnimationPlayerTest, StateFadingOutFiresNoEvents) {
    AnimationClip kick("Kick", 1.0f, false);
    kick.AddEvent(0.9f, "Hit");
    player->AddState("kick", kick);
    int hits = 0;
    player->AddEventHandler("Hit", [&] { ++hits; });
    player->Play("kick");
    player->Advance(0.5f);
    player->CrossFade("idle", 1.0f);
    player->Advance(0.5f);  // kick passes 0.9 while fading out
    EXPECT_EQ(hits, 0);
    // Half of the 1 s fade is left, so the kick still shapes the pose; its event was silent
    // because the state is fading out, not because its weight is zero.
    EXPECT_GT(player->GetWeight("kick"), 0.0f);
}

TEST_F(AnimationPlayerTest, ExitTransitionFollowsTheEndOfAClip) {
    AnimationClip punch("Punch", 0.5f, false);
    punch.AddPositionKey("Hips", 0.0f, {0, 5, 0});
    // AddState returns the stored state by reference, so exit settings made after adding it still
    // take effect.
    auto& s = player->AddState("punch", punch);
    s.exitTo = "idle";
    s.exitFade = 0.25f;
    player->Play("punch");
    // Exactly the clip's length: the exit is taken in the same step that reaches the end, and the
    // 0.25 s fade is over one step later.
    player->Advance(0.5f);
    EXPECT_TRUE(player->IsPlaying("idle"));
    player->Advance(0.25f);
    EXPECT_FLOAT_EQ(HipsY(), 1.0f);
}

TEST_F(AnimationPlayerTest, DisabledOrStoppedPlayerLeavesTheBonesAlone) {
    player->playOnStart = "walk";
    e.Frame(0.125f);
    EXPECT_TRUE(player->IsPlaying("walk"));
    EXPECT_FLOAT_EQ(HipsY(), 2.0f);
    float t = player->normalizedTime();
    EXPECT_GT(t, 0.0f);

    // Disabling freezes the clock as well as the pose, so the height set by hand and the time t
    // both survive four frames.
    player->setEnabled(false);
    hips->transform().setLocalPosition({0, 7, 0});
    for (int i = 0; i < 4; ++i) e.Frame(0.125f);
    EXPECT_FLOAT_EQ(HipsY(), 7.0f);
    EXPECT_FLOAT_EQ(player->normalizedTime(), t);

    player->setEnabled(true);
    e.Frame(0.125f);
    EXPECT_FLOAT_EQ(HipsY(), 2.0f);

    // Unlike disabling, this drops the current state: the player stays enabled but has nothing to
    // write to the bones.
    player->StopAll();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentState(), "");
    hips->transform().setLocalPosition({0, 7, 0});
    e.Frame(0.125f);
    EXPECT_FLOAT_EQ(HipsY(), 7.0f);
}

TEST_F(AnimationPlayerTest, BadDataIsLoggedAndSkipped) {
    LogCapture cap;
    player->Play("dance");
    EXPECT_TRUE(cap.Contains("no state 'dance'"));
    EXPECT_EQ(player->currentState(), "");

    // Combines several faults in one clip: zero length, a track for a bone that does not exist,
    // and an event that lies outside the clip and has no handler.
    AnimationClip c("Broken", 0.0f, true);
    c.AddPositionKey("Hips/Tail", 0.0f, {1, 1, 1});
    c.AddPositionKey("Hips", 0.0f, {0, 4, 0});
    c.AddEvent(3.0f, "Nobody");
    player->AddState("broken", c);
    EXPECT_TRUE(cap.Contains("is not positive"));
    EXPECT_TRUE(cap.Contains("outside the clip"));
    player->Play("broken");
    for (int i = 0; i < 5; ++i) player->Advance(0.125f);
    EXPECT_FLOAT_EQ(HipsY(), 4.0f);  // the good track still plays
    // Five steps were taken, yet the missing bone and the missing handler are each reported once,
    // not on every step.
    EXPECT_EQ(cap.Count("no bone 'Hips/Tail'"), 1u);
    EXPECT_EQ(cap.Count("no handler for event 'Nobody'"), 1u);
}

TEST_F(AnimationPlayerTest, CopyDrivesItsOwnBonesAndHandlers) {
    auto* attacker = root->AddComponent<Attacker>();
    AnimationClip c("Wave", 1.0f, true);
    c.AddPositionKey("Hips", 0.0f, {0, 9, 0});
    c.AddEvent(0.5f, "SetIsCheckAttak", 1);
    player->AddState("wave", c);
    player->AddEventHandler("SetIsCheckAttak", attacker, &Attacker::SetIsCheckAttak);
    player->Play("idle");
    // Running the original first matters: the copy must find its own bones rather than keep those
    // already bound here.
    player->Advance(0.1f);  // binds the original's bones

    GameObject* copy = e.Instantiate(*root, Vector3{5, 0, 0}, Quaternion::identity());
    auto* cp = copy->GetComponent<AnimationPlayer>();
    auto* ca = copy->GetComponent<Attacker>();
    Transform* copyHips = copy->transform().Find("Hips");
    ASSERT_TRUE(cp && ca && copyHips);
    cp->Play("wave");
    cp->Advance(0.75f);
    EXPECT_FLOAT_EQ(copyHips->localPosition().y, 9.0f);
    EXPECT_FLOAT_EQ(HipsY(), 1.0f);
    // The copied handler calls the copied Attacker. Only the copy was advanced past 0.5 s, so the
    // original's count stays at zero.
    EXPECT_EQ(ca->checks, 1);
    EXPECT_EQ(attacker->checks, 0);
}
