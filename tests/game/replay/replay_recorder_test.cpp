#include <gtest/gtest.h>

#include <cmath>

#include "game/GameFixture.h"
#include "game/replay/ReplayPlayback.h"
#include "game/replay/ReplayRecorder.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSystem.h"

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

// Sounds started during the run are recorded with their clip, place and volume; the
// score events carry the ledger's items, so playback breaks the score down the same way.
TEST_F(ReplayRecorderTest, RecordsTheSoundsStartedAndWhereEachPointCameFrom) {
    e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
    GameObject* speaker = e.CreateGameObject("Speaker");
    speaker->transform().setPosition({1.5f, 2.0f, -3.25f});
    auto* source = speaker->AddComponent<AudioSource>();
    source->volume = 0.5f;
    const AudioClipRef thud = AudioClip::Create("thud", std::vector<float>(4410, 0.1f), 1, 44100);
    const AudioClipRef crack = AudioClip::Create("crack", std::vector<float>(4410, 0.1f), 1, 44100);
    source->PlayOneShot(thud);  // before the run: not recorded
    Frames(1);

    gm->ActiveRagdoll();
    SetPelvisSpeed(3.0f);
    Frames(2);
    source->PlayOneShot(thud, 0.8f);
    source->clip = crack;
    source->Play();
    source->PlayOneShot(thud);
    auto* click = e.CreateGameObject("Click")->AddComponent<AudioSource>();
    click->ignoreTimeScale = true;  // an interface sound
    click->PlayOneShot(crack);
    Ragdoll()->PlaySFXBone(2, 12, 12.5f);
    Frames(40);  // past a score tick
    recorder->Finish(e);
    const replay::Recording& r = Rec();
    EXPECT_EQ(r.clips, (std::vector<std::string>{"thud", "crack"}));
    std::vector<const replay::Event*> sounds;
    for (const auto& ev : r.events)
        if (ev.kind == replay::EventKind::Sound) sounds.push_back(&ev);
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(recorder->sounds(), 3);
    const int clips[] = {0, 1, 0};
    const int volumes[] = {400, 500, 500};
    for (size_t i = 0; i < sounds.size(); ++i) {
        EXPECT_EQ(sounds[i]->a, clips[i]) << i;
        EXPECT_EQ(sounds[i]->b, volumes[i]) << i;
        EXPECT_EQ(sounds[i]->position[0], 1500);
        EXPECT_EQ(sounds[i]->position[2], -3250);
    }

    replay::Playback p(r);
    p.Seek(p.frameCount());
    EXPECT_EQ(p.figures().sounds, 3);
    const auto ledger = gm->scoreLedger.items();
    ASSERT_GE(ledger.size(), 2u);  // the crack and at least one tumble point
    EXPECT_EQ(p.figures().scoreItems, std::vector<ScoreItem>(ledger.begin(), ledger.end()));
    EXPECT_EQ(BreakDown(p.figures().scoreItems).total, gm->scoreCount);
    EXPECT_EQ(p.figures().score, gm->scoreCount);
    EXPECT_GT(recorder->MemoryBytes(), r.frames.size() * sizeof(replay::Frame));

    // Points from outside the ledger still play back to the game's score.
    const size_t before = r.events.size();
    gm->ActivePlayer();
    gm->ActiveRagdoll();
    Frames(2);
    gm->scoreCount += 7;
    Frames(1);
    recorder->Finish(e);
    ASSERT_NE(recorder->current()->events.size(), before);
    replay::Playback q(*recorder->current());
    q.Seek(q.frameCount());
    EXPECT_EQ(q.figures().score, gm->scoreCount);
    ASSERT_FALSE(q.figures().scoreItems.empty());
    EXPECT_EQ(q.figures().scoreItems.back().kind, ScoreKind::Other);
}

}  // namespace
}  // namespace ty::testing
