#include <gtest/gtest.h>

#include <cmath>

#include "game/GameFixture.h"
#include "game/replay/ReplayPlayback.h"
#include "game/replay/ReplayRecorder.h"

namespace ty::testing {
namespace {

struct ReplayRecorderTest : GameFixture {
    ReplayRecorder* recorder = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        recorder = &ReplayRecorder::Ensure(e);
    }
    const replay::Recording& Rec() { return *recorder->current(); }
    int PosesOf(uint32_t body) {
        int n = 0;
        for (const auto& f : Rec().frames)
            for (const auto& p : f.poses) n += p.body == body;
        return n;
    }
};

TEST_F(ReplayRecorderTest, RecordsFromTheSwitchOnlyMovingBodiesAndTheScoredCracks) {
    GameObject* crate = e.CreateGameObject("Crate");
    crate->transform().setPosition({5, 0, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>()->setUseGravity(false);
    Frames(10);
    EXPECT_FALSE(recorder->current());  // nothing before a ragdoll run
    gm->ActiveRagdoll();
    SetPelvisSpeed(3.0f);
    Frames(30);
    ASSERT_TRUE(recorder->recording());
    const replay::Recording& r = Rec();
    EXPECT_EQ(r.scene, "Map");
    ASSERT_NE(r.pelvisBody, replay::kNoBody);
    EXPECT_EQ(r.bodies[r.pelvisBody].name, "Pelvis");
    // 30 frames of 1/60 s at 0.01 s steps.
    EXPECT_NEAR(static_cast<double>(r.frames.size()), 50.0, 1.0);
    // The pelvis moves on every step; a still crate is written once, on the first.
    EXPECT_EQ(PosesOf(r.pelvisBody), static_cast<int>(r.frames.size()));
    uint32_t still = replay::kNoBody;
    for (uint32_t b = 0; b < r.bodies.size(); ++b)
        if (r.bodies[b].name == "Crate") still = b;
    ASSERT_NE(still, replay::kNoBody);
    EXPECT_EQ(PosesOf(still), 1);

    Ragdoll()->PlaySFXBone(1, 5);
    Frames(1);
    recorder->Finish(e);  // takes in the score ticks of the last frame's update
    replay::Playback p(r);
    p.Seek(p.frameCount());
    EXPECT_EQ(p.figures().boneCracks, 1);
    EXPECT_EQ(p.figures().score, gm->scoreCount);
    bool sawCrack = false;
    for (const auto& ev : r.events)
        if (ev.kind == replay::EventKind::BoneCrack) {
            sawCrack = true;
            EXPECT_EQ(ev.a, 1);
            EXPECT_EQ(ev.b, 5);
            EXPECT_EQ(ev.subject, r.pelvisBody);
        }
    EXPECT_TRUE(sawCrack);
    // Playback leaves the pelvis where the run has it, to the millimetre.
    const Vector3 pelvis = replay::PositionOf(*p.PoseOf(r.pelvisBody));
    EXPECT_LE((pelvis - Ragdoll()->plevis->position()).magnitude(), 0.001f);
}

TEST_F(ReplayRecorderTest, StopsTwoSecondsAfterTheEndMarkerAndStartsAfreshNextRun) {
    gm->ActiveRagdoll();
    Frames(3);  // past the launch
    SetPelvisSpeed(0.0f);
    for (int i = 0; i < 600 && !gm->isFinalActivated; ++i) Frames(1);
    ASSERT_TRUE(gm->isFinalActivated);
    const double end = gm->runEndTime;
    const double start = gm->runStartTime;
    for (int i = 0; i < 600 && e.time().time < end + 1.9; ++i) Frames(1);
    ASSERT_GE(e.time().time, end + 1.9);
    EXPECT_TRUE(recorder->recording());
    Frames(12);
    EXPECT_FALSE(recorder->recording());
    EXPECT_FALSE(recorder->capped());
    const double seconds = Rec().frames.size() * Rec().fixedDeltaTime;
    EXPECT_NEAR(seconds, end + ReplayRecorder::kTail - start, 0.03);
    const size_t kept = Rec().frames.size();
    Frames(30);
    EXPECT_EQ(Rec().frames.size(), kept);  // the finished run stays as it was

    gm->ActivePlayer();
    Frames(1);
    gm->ActiveRagdoll();
    Frames(3);
    EXPECT_TRUE(recorder->recording());
    EXPECT_LT(Rec().frames.size(), 10u);
}

TEST_F(ReplayRecorderTest, TheLengthCapAndARespawnEndTheRecording) {
    settings.SetFloat(ReplayRecorder::kMaxSecondsKey, 1.0f);
    gm->ActiveRagdoll();
    SetPelvisSpeed(3.0f);
    Frames(120);
    EXPECT_FALSE(recorder->recording());
    EXPECT_TRUE(recorder->capped());
    EXPECT_EQ(Rec().frames.size(), 100u);

    settings.SetFloat(ReplayRecorder::kMaxSecondsKey, 60.0f);
    gm->ActivePlayer();
    Frames(1);
    gm->ActiveRagdoll();
    SetPelvisSpeed(3.0f);
    Frames(20);
    ASSERT_TRUE(recorder->recording());
    gm->ActivePlayer();
    Frames(1);
    EXPECT_FALSE(recorder->recording());
    EXPECT_FALSE(recorder->capped());
    recorder->Finish(e);  // harmless once stopped
    EXPECT_FALSE(recorder->recording());
}

}  // namespace
}  // namespace ty::testing
