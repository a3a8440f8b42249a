#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/props/ActionInvoke.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/RagdollSFX.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSystem.h"

using namespace ty;
using ty::testing::GameFixture;

TEST(PlayerAnimationSelection, StateFollowsTheWalkerMotion) {
    const Vector3 up{0, 1, 0};
    const Vector3 slope = Quaternion::Euler(-20, 0, 0) * up;  // rising towards +Z
    const Vector3 upSlope = Quaternion::Euler(-20, 0, 0) * Vector3(0, 0, 3);
    struct Case {
        Vector3 v;
        bool grounded;
        Vector3 normal;
        const char* current;
        const char* state;
    };
    const Case cases[] = {
        // On the ground: only idle or walk, whatever the contact does across the ground.
        {{0, 0, 0}, true, up, "walk", "idle"},
        {{1e-6f, 0, 0}, true, up, "walk", "idle"},
        {{0.01f, 0, -0.01f}, true, up, "walk", "idle"},  // solver residue against a wall
        {{0.2f, 0, 0}, true, up, "idle", "walk"},
        {{0, 0.0003f, 0}, true, up, "idle", "idle"},
        {{0, 0.0003f, 4.5f}, true, up, "walk", "walk"},
        {{0, -0.0002f, 4.5f}, true, up, "walk", "walk"},
        {{0, -0.3f, 3}, true, up, "walk", "walk"},
        {upSlope, true, slope, "idle", "walk"},
        {slope * 0.001f, true, slope, "walk", "idle"},
        // In the air: jump and fall beyond the dead bands, slower keeps the air state.
        {{0, 5, 0}, false, up, "walk", "jump"},
        {{0, 0.05f, 2}, false, up, "walk", "walk"},
        {{0, -0.05f, 2}, false, up, "walk", "walk"},
        {{0, -0.11f, 0}, false, up, "walk", "fall"},
        {{0, -0.05f, 0}, false, up, "jump", "jump"},
        {{0, 0.05f, 0}, false, up, "fall", "fall"},
        {{0, 0, 0}, false, up, "idle", "idle"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(PlayerController::StateForMotion(c.v, c.grounded, c.normal, c.current),
                     c.state)
            << "v = (" << c.v.x << ", " << c.v.y << ", " << c.v.z << "), grounded " << c.grounded
            << ", from " << c.current;
}

TEST(PlayerAnimationSelection, WalkAfterAnAttackIsRecordedButNotPlayed) {
    Engine e;
    auto* pa = e.CreateGameObject("a")->AddComponent<PlayerAnimation>();
    pa->PlayAnimation("kick");
    EXPECT_EQ(pa->lastStartedClip(), "Kick");
    pa->PlayAnimation("walk");
    EXPECT_EQ(pa->lastAnimationState, "walk");
    EXPECT_EQ(pa->lastStartedClip(), "Kick");
    pa->PlayAnimation("walk");  // same state again: nothing
    EXPECT_EQ(pa->lastStartedClip(), "Kick");
    // Going through idle means walk no longer follows the attack directly, so this time its clip
    // starts.
    pa->PlayAnimation("idle");
    pa->PlayAnimation("walk");
    EXPECT_EQ(pa->lastStartedClip(), "Walk");
    pa->PlayAnimation("dance");  // unknown: recorded, nothing started
    EXPECT_EQ(pa->lastAnimationState, "dance");
    EXPECT_EQ(pa->lastStartedClip(), "Walk");
}

namespace {
struct SoundFixture : ::testing::Test {
    SettingsStore settings;
    Engine e;
    RagdollSFX* sfx = nullptr;
    std::vector<AudioSource*> sources;
    AudioClipRef shortClip = AudioClip::Create("short", std::vector<float>(4410, 0.1f), 1, 44100);
    AudioClipRef custom = AudioClip::Create("custom", std::vector<float>(44100, 0.1f), 1, 44100);
    void SetUp() override {
        e.SetSettings(&settings);
        e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
        GameObject* g = e.CreateGameObject("sfx");
        sfx = g->AddComponent<RagdollSFX>();
        for (int i = 0; i < 3; ++i) {
            auto* s = g->AddComponent<AudioSource>();
            s->playOnAwake = false;
            sources.push_back(s);
            sfx->_AudioSources.push_back(Ref<AudioSource>(s));
        }
        sfx->_boneClips = {shortClip};
        sfx->_bitClips = {shortClip};
    }
};
}  // namespace

TEST_F(SoundFixture, PoolTakesTheFirstIdleSourceAndDropsWhenAllAreBusy) {
    sfx->PlayBone();
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_FALSE(sources[1]->isPlaying());
    sfx->PlayBit();
    sfx->PlayBone();
    EXPECT_TRUE(sources[2]->isPlaying());
    // Sources 0 and 2 are still busy, so the next sound has to land on the one just stopped.
    sources[1]->Stop();
    sfx->PlayBone();
    EXPECT_TRUE(sources[1]->isPlaying());
    AudioClipRef before = sources[0]->clip;
    sfx->PlayBone();  // all busy: dropped
    EXPECT_EQ(sources[0]->clip, before);
    sfx->PlayCustomClip(custom);  // takes over source 0
    EXPECT_EQ(sources[0]->clip, custom);
    EXPECT_TRUE(sources[0]->isPlaying());
    // The short clips end after 0.1 s; the pool frees up.
    for (int i = 0; i < 12; ++i) e.Frame(0.02);
    // Twelve frames of 0.02 s make 0.24 s: past the end of the 0.1 s clips, but well inside the 1
    // s custom clip on source 0.
    EXPECT_FALSE(sources[1]->isPlaying());
    EXPECT_TRUE(sources[0]->isPlaying());
}

TEST_F(SoundFixture, SfxSettingSilencesEverything) {
    settings.SetInt("SFX", 0);
    sfx->PlayBone();
    sfx->PlayCustomClip(custom);
    for (auto* s : sources) EXPECT_FALSE(s->isPlaying());
}

namespace {
struct CountingEnemy : Behaviour<CountingEnemy, Enemy> {
    int* play = nullptr;
    int* editor = nullptr;
    void ResetState() override { ++*play; }
    void ResetStateEditor() override { ++*editor; }
    void ActiveRagdollMine() override {}
};
}  // namespace

TEST_F(GameFixture, RegistryDropsDestroyedEntriesBeforeActing) {
    int play = 0, editor = 0, resets = 0;
    std::vector<CountingEnemy*> enemies;
    for (int i = 0; i < 3; ++i) {
        auto* en = e.CreateGameObject("enemy")->AddComponent<CountingEnemy>();
        en->play = &play;
        en->editor = &editor;
        enemies.push_back(en);
    }
    auto* action = e.CreateGameObject("prop")->AddComponent<ActionInvoke>();
    action->_Event.AddListener([&] { ++resets; });
    Frames(1);  // the enemies and the prop register before their first frame
    ASSERT_EQ(registry->_Enemies.size(), 3u);
    ASSERT_EQ(registry->ActionsResetPlacements.size(), 1u);
    GameObject* car = e.CreateGameObject("car");
    registry->CarsSpawned.push_back(Ref<GameObject>(car));
    Ref<GameObject> carRef(car);
    e.Destroy(&enemies[1]->gameObject());
    Frames(1);
    EXPECT_EQ(registry->_Enemies.size(), 3u);  // still listed until the next reset
    registry->ResetEnemys(true);
    EXPECT_EQ(registry->_Enemies.size(), 2u);
    EXPECT_EQ(editor, 2);
    registry->ClearMap();
    EXPECT_TRUE(registry->_Enemies.empty());
    EXPECT_EQ(registry->CarsSpawned.size(), 1u);  // cars are left for the next reset
    registry->ResetStatePlacements();
    EXPECT_EQ(resets, 0);  // cleared with the map
    Frames(1);
    EXPECT_FALSE(carRef);
    EXPECT_TRUE(registry->CarsSpawned.empty());
}

TEST_F(GameFixture, SpawnAreaIndicatorsFollowTheBoxQuery) {
    GameObject* free = e.CreateGameObject("free");
    GameObject* blocked = e.CreateGameObject("blocked");
    spawner->activePlace = Ref<GameObject>(free);
    spawner->unactivePlace = Ref<GameObject>(blocked);
    free->SetActive(false);
    blocked->SetActive(true);
    e.layers().Register(11, "Selected");
    spawner->_LayerMask = e.layers().GetMask({"Selected"});
    spawner->castSize = {1, 2, 1};
    gm->ActiveEditor();
    Frames(1);
    EXPECT_TRUE(spawner->isCanPlace);
    EXPECT_TRUE(free->activeSelf());
    EXPECT_FALSE(blocked->activeSelf());
    // An object on another layer does not block; one on "Selected" does.
    GameObject* box = e.CreateGameObject("box");
    box->AddComponent<BoxCollider>();
    box->transform().setPosition({0.3f, 0.5f, 0});
    Frames(2);
    EXPECT_TRUE(spawner->isCanPlace);
    box->layer = e.layers().NameToLayer("Selected");
    Frames(2);
    EXPECT_FALSE(spawner->isCanPlace);
    EXPECT_FALSE(free->activeSelf());
    EXPECT_TRUE(blocked->activeSelf());
    // Outside editor mode the last value stays.
    gm->ActivePlayer();
    box->transform().setPosition({50, 0, 0});
    Frames(2);
    EXPECT_FALSE(spawner->isCanPlace);
}
