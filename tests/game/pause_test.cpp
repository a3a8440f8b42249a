// The pause freezes a map: score, state, physics, the end marker and game
// sounds stand still for as many real frames as it stays open.
#include "GameFixture.h"
#include "game/flow/InterfaceSounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSystem.h"
#include "platform/input/Input.h"

using namespace ty;
using ty::testing::GameFixture;

TEST_F(GameFixture, PauseFreezesARagdollRunAndResumeFinishesIt) {
    gm->ActiveRagdoll();
    Frames(1);
    SetPelvisSpeed(3.0f);
    Frames(40);
    ASSERT_GT(gm->scoreCount, 0);
    // Slow but moving: one slow tick in, so the run would end within a second.
    SetPelvisSpeed(0.4f);
    for (int i = 0; i < 60 && gm->counterFinal < 1; ++i) Frames(1);
    ASSERT_EQ(gm->counterFinal, 1);
    Frames(5);
    const int score = gm->scoreCount;
    const float timer = gm->timerScore;
    const Vector3 pelvis = Ragdoll()->plevis->position();
    const double gameTime = e.time().time;

    ui->OpenClosePause(true);
    Frames(300);  // five seconds of real frames
    EXPECT_EQ(e.time().timeScale, 0.0f);
    EXPECT_EQ(gm->scoreCount, score);
    EXPECT_EQ(gm->timerScore, timer);
    EXPECT_EQ(gm->counterFinal, 1);
    EXPECT_EQ(gm->_GameState, GameState::Ragdoll);
    EXPECT_FALSE(gm->isFinalActivated);
    EXPECT_FALSE(final->isActive);
    EXPECT_EQ(Ragdoll()->plevis->position(), pelvis);
    EXPECT_EQ(e.time().time, gameTime);

    ui->OpenClosePause(false);
    EXPECT_EQ(e.time().timeScale, 1.0f);
    Frames(40);
    EXPECT_TRUE(gm->isFinalActivated);
    EXPECT_TRUE(final->isActive);
    EXPECT_GT((Ragdoll()->plevis->position() - pelvis).magnitude(), 0.1f);
}

TEST_F(GameFixture, PauseHoldsGameSoundsWhileInterfaceClicksPlay) {
    e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
    auto* hum = e.CreateGameObject("Hum")->AddComponent<AudioSource>();
    hum->clip = AudioClip::SynthEngineLoop();
    hum->loop = true;
    hum->Play();
    auto* sounds = e.CreateGameObject("Clicks")->AddComponent<InterfaceSounds>();
    Frames(3);
    ui->OpenClosePause(true);
    Frames(1);
    const float held = hum->playbackPosition();
    sounds->PlayClick();
    auto* click = sounds->GetComponent<AudioSource>();
    EXPECT_EQ(click->oneShotCount(), 1);
    Frames(static_cast<int>(sounds->clickClip->length() * 60.0f) + 2);
    EXPECT_EQ(click->oneShotCount(), 0);  // played out on real time
    EXPECT_EQ(hum->playbackPosition(), held);
    ui->OpenClosePause(false);
    Frames(3);
    EXPECT_GT(hum->playbackPosition(), held);
}

TEST_F(GameFixture, LosingTheWindowFocusOpensThePauseAndRegainingItKeepsIt) {
    auto* input = e.AddSystem(std::make_unique<Input>());
    input->InjectFocus(false);
    Frames(1);
    EXPECT_TRUE(ui->IsPaused());
    EXPECT_EQ(e.time().timeScale, 0.0f);
    input->InjectFocus(true);
    Frames(1);
    EXPECT_TRUE(ui->IsPaused());
    ui->OpenClosePause(false);
    EXPECT_EQ(e.time().timeScale, 1.0f);
}
