// The duck launchers' shots: the plain duck that bowls an enemy over, the
// exploding duck's bomb that rides on what it struck and counts down, and
// the blast at the end of it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WeaponTargets.h"
#include "game/weapons/DuckBullet.h"
#include "game/weapons/DuckChildBullet.h"
#include "game/weapons/DuckExplosion.h"
#include "game/weapons/ProjectilePool.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSystem.h"

namespace ty::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// Far from the character the fixture spawns at the origin.
const Vector3 kSite{0, 0, 40};

struct Ducks : Weapons {
    GameObject* explosion = nullptr;
    GameObject* bomb = nullptr;
    int blasts = 0;

    void SetUp() override {
        Weapons::SetUp();
        e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
        explosion = e.templates().Create("Blast");
        auto* ex = explosion->AddComponent<DuckExplosion>();
        ex->force = 10.0f;
        ex->_EventBlast.AddListener([this] { ++blasts; });
        auto* bang = explosion->AddComponent<AudioSource>();
        bang->clip = AudioClip::SynthTone(80.0f, 1.0f);
        bang->playOnAwake = false;
        ex->_AudioSource = Ref<AudioSource>(bang);
        bomb = e.templates().Create("Bomb");
        GameObject* light = e.CreateGameObject("Light", &bomb->transform());
        light->SetActive(false);
        auto* beep = bomb->AddComponent<AudioSource>();
        beep->clip = AudioClip::SynthTone(1000.0f, 0.05f);
        beep->playOnAwake = false;
        auto* child = bomb->AddComponent<DuckChildBullet>();
        child->light = Ref<GameObject>(light);
        child->_AudioSource = Ref<AudioSource>(beep);
        child->duckExplosion = Ref<GameObject>(explosion);
    }

    ProjectilePool* DuckPool(bool exploding) {
        GameObject* t = e.templates().Create(exploding ? "BoomDuck" : "Duck");
        auto* rb = t->AddComponent<Rigidbody>();
        rb->setMass(0.5f);
        rb->setUseGravity(false);
        t->AddComponent<SphereCollider>()->setRadius(0.15f);
        t->AddComponent<PooledProjectile>()->lifetime = DuckBullet::kLifetime;
        auto* duck = t->AddComponent<DuckBullet>();
        duck->isExp = exploding;
        if (exploding) duck->duckChild = Ref<GameObject>(bomb);
        auto* pool = e.CreateGameObject("Gun")->AddComponent<ProjectilePool>();
        pool->projectileTemplate = Ref<GameObject>(t);
        return pool;
    }

    GameObject* Fire(ProjectilePool* pool, Vector3 from, Vector3 velocity) {
        GameObject* d = pool->Take(from, Quaternion::LookRotation(velocity));
        d->GetComponent<Rigidbody>()->setVelocity(velocity);
        return d;
    }

    void RunFor(double seconds) {
        const double until = e.time().time + seconds - 1e-6;
        while (e.time().time < until) e.Frame(kFrame);
    }

    static GameObject* Wall(Engine& e, Vector3 at) {
        GameObject* w = e.CreateGameObject("Wall");
        w->transform().setPosition(at);
        w->AddComponent<BoxCollider>()->setSize({4, 4, 0.5f});
        return w;
    }
};

TEST_F(Ducks, TheBombBlinksFasterAndFasterAndBlowsUpAfterItsTwentiethSwitch) {
    GameObject* b = e.Instantiate(*bomb, kSite, Quaternion::identity());
    auto* child = b->GetComponent<DuckChildBullet>();
    GameObject* light = child->light.get();
    auto* beep = child->_AudioSource.get();
    struct Switch {
        int frame;
        double time;
        bool on;
    };
    std::vector<Switch> switches;
    // The bomb and its light are freed in the frame it blows up.
    const std::shared_ptr<LifeToken> lightLife = light->lifeToken();
    bool lit = light->activeSelf();
    int exploded = -1;
    for (int f = 0; f < 60 * 7 && exploded < 0; ++f) {
        e.Frame(kFrame);
        if (lightLife->alive && light->activeSelf() != lit) {
            lit = light->activeSelf();
            switches.push_back({f, e.time().time, lit});
            if (lit) {
                EXPECT_TRUE(beep->isPlaying()) << "a beep at switch-on " << switches.size();
                EXPECT_LE(beep->playbackPosition(), kFrame + 1e-6) << "started by this switch";
            }
        }
        if (!e.FindObjectsOfType<DuckExplosion>().empty()) exploded = f;
    }
    ASSERT_EQ(switches.size(), 20u);
    // On, off, on, off...: waits of 0.45, 0.45, 0.40, 0.40, ... 0.05, 0.05, 0, 0.
    for (size_t i = 0; i + 1 < switches.size(); ++i) {
        EXPECT_EQ(switches[i].on, i % 2 == 0) << "switch " << i + 1;
        const double wait = 0.45 - 0.05 * static_cast<double>(i / 2);
        const double gap = switches[i + 1].time - switches[i].time;
        if (wait > 1e-6) {
            EXPECT_GE(gap, wait - 1e-6) << "after switch " << i + 1;
            EXPECT_LE(gap, wait + kFrame + 1e-6) << "after switch " << i + 1;
        }
    }
    EXPECT_EQ(switches[19].frame - switches[18].frame, 1) << "the last switches, frame by frame";
    EXPECT_EQ(exploded - switches[19].frame, 1) << "the blast follows at once";
    EXPECT_NEAR(switches[19].time - switches[0].time, 4.5, 10 * kFrame);
    ASSERT_EQ(e.FindObjectsOfType<DuckExplosion>().size(), 1u);
    EXPECT_LT(
        Vector3::Distance(e.FindObjectsOfType<DuckExplosion>()[0]->transform().position(), kSite),
        1e-4f);
    EXPECT_TRUE(e.FindObjectsOfType<DuckChildBullet>().empty()) << "the bomb is gone";
}

TEST_F(Ducks, WithSoundEffectsOffTheBombBlinksAndBlowsUpSilently) {
    settings.SetInt("SFX", 0);
    GameObject* b = e.Instantiate(*bomb, kSite, Quaternion::identity());
    auto* child = b->GetComponent<DuckChildBullet>();
    const Ref<AudioSource> beep(child->_AudioSource.get());
    int lit = 0;
    DuckExplosion* blast = nullptr;
    for (int f = 0; f < 60 * 6 && !blast; ++f) {
        e.Frame(kFrame);
        if (beep) {
            lit += child->light->activeSelf() ? 1 : 0;
            EXPECT_FALSE(beep->isPlaying()) << "frame " << f;
        }
        auto found = e.FindObjectsOfType<DuckExplosion>();
        if (!found.empty()) blast = found[0];
    }
    EXPECT_GT(lit, 0) << "the light still blinks";
    ASSERT_TRUE(blast);
    e.Frame(kFrame);  // it goes off before its first frame
    EXPECT_TRUE(blast->wentOff());
    EXPECT_FALSE(blast->GetComponent<AudioSource>()->isPlaying());
}

TEST_F(Ducks, TheBlastThrowsEveryRagdollInReachThenGoes) {
    DummyEnemy* near = MakeEnemy(kSite + Vector3{-3, 0, 2});  // parts 2 m and 2.2 m away
    DummyEnemy* far = MakeEnemy(kSite + Vector3{-3, 0, 6});   // parts 6 m away
    RagdollController* player = Ragdoll();
    const Vector3 at = player->_Bodies[0]->transform().position() + Vector3{0, 0, 3};
    const Ref<GameObject> first(e.Instantiate(*explosion, kSite, Quaternion::identity()));
    Frames(1);
    EXPECT_EQ(near->collapses, 1) << "once, though two of its parts were in reach";
    EXPECT_EQ(far->collapses, 0);
    EXPECT_EQ(V(*far->rc, 0).magnitude(), 0.0f);
    // force × (unit(blast + up × 0.5 → ragdoll root) + up)
    const Vector3 c = kSite + Vector3{0, 0.5f, 0};
    const Vector3 expected =
        ((near->rc->transform().position() - c).normalized() + Vector3::up()) * 10.0f;
    EXPECT_LT(Vector3::Distance(V(*near->rc, 0), expected), 1e-3f);
    EXPECT_LT(Vector3::Distance(V(*near->rc, 1), expected * 0.5f), 1e-3f);
    EXPECT_EQ(gm->_GameState, GameState::Player) << "the player was out of reach";
    EXPECT_EQ(blasts, 1);
    EXPECT_TRUE(first->GetComponent<AudioSource>()->isPlaying()) << "the bang";

    // The player is thrown as well, and its walk ends.
    e.Instantiate(*explosion, at, Quaternion::identity());
    Frames(1);
    EXPECT_EQ(gm->_GameState, GameState::Ragdoll);
    EXPECT_GT(V(*player, 0).y, 1.0f) << "up";
    EXPECT_LT(V(*player, 0).z, -1.0f) << "and away from the blast";

    RunFor(DuckExplosion::kSeconds - 3 * kFrame);
    EXPECT_TRUE(first);
    RunFor(4 * kFrame);
    EXPECT_FALSE(first) << "gone 1.5 s after it went off";
}

TEST_F(Ducks, InTheEditorTheBlastDoesNothingAndStays) {
    DummyEnemy* enemy = MakeEnemy(kSite + Vector3{-3, 0, 1});
    gm->_GameState = GameState::Editor;
    const Ref<GameObject> g(e.Instantiate(*explosion, kSite, Quaternion::identity()));
    RunFor(5.0);
    ASSERT_TRUE(g) << "it stays";
    EXPECT_FALSE(g->GetComponent<DuckExplosion>()->wentOff());
    EXPECT_EQ(blasts, 0) << "no flash";
    EXPECT_FALSE(g->GetComponent<AudioSource>()->isPlaying()) << "no bang";
    EXPECT_EQ(enemy->collapses, 0);
    EXPECT_EQ(V(*enemy->rc, 0).magnitude(), 0.0f);
}

TEST_F(Ducks, APlainDuckBowlsOverOnlyWhatItTouchesFirstAndOnlyWhenItIsAnEnemy) {
    ProjectilePool* pool = DuckPool(false);
    DummyEnemy* enemy = MakeEnemy(kSite + Vector3{0, 1, 5});
    DummyEnemy* second = MakeEnemy(kSite + Vector3{-8, 1, 5});
    GameObject* d = Fire(pool, kSite + Vector3{0, 1, 0}, {0, 0, 20});
    RunFor(0.5);
    auto* duck = d->GetComponent<DuckBullet>();
    ASSERT_TRUE(duck->spent());
    EXPECT_EQ(enemy->collapses, 1);
    // 20 × (unit(duck → enemy) + up), the duck just in front of the enemy's face.
    const Vector3 v = V(*enemy->rc, 0);
    EXPECT_NEAR(v.y, 20.0f, 0.5f);
    EXPECT_NEAR(v.z, 20.0f, 0.5f);
    EXPECT_NEAR(v.x, 0.0f, 0.5f);

    // Spent: a second enemy it runs into afterwards stays up.
    d->transform().setPosition(kSite + Vector3{-8, 1, 2});
    d->GetComponent<Rigidbody>()->setPosition(kSite + Vector3{-8, 1, 2});
    d->GetComponent<Rigidbody>()->setVelocity({0, 0, 20});
    RunFor(0.5);
    EXPECT_EQ(second->collapses, 0);

    // Five seconds after firing it goes back; the next shot is armed again, but a wall
    // it touches first spends it before it reaches the enemy behind.
    RunFor(DuckBullet::kLifetime - 1.0 + 2 * kFrame);
    EXPECT_FALSE(d->activeSelf());
    Wall(e, kSite + Vector3{-8, 1, 3});
    GameObject* again = Fire(pool, kSite + Vector3{-8, 1.5f, 1}, {0, 0, 20});
    EXPECT_EQ(again, d);
    EXPECT_FALSE(duck->spent());
    RunFor(0.3);
    EXPECT_TRUE(duck->spent());
    d->GetComponent<Rigidbody>()->setPosition(kSite + Vector3{-8, 1, 4});
    d->GetComponent<Rigidbody>()->setVelocity({0, 0, 20});
    RunFor(0.5);
    EXPECT_EQ(second->collapses, 0);
}

TEST_F(Ducks, AnExplodingDuckBombRidesOnAMovingBodyAndBlowsUpWhereItWasTaken) {
    ProjectilePool* pool = DuckPool(true);
    // A heavy cart rolling along +x at 5 m/s.
    GameObject* cart = e.CreateGameObject("Cart");
    cart->transform().setPosition(kSite + Vector3{0, 0.5f, 0});
    cart->AddComponent<BoxCollider>()->setSize({2, 1, 2});
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->setMass(1000.0f);
    rb->setUseGravity(false);
    rb->setDrag(0.0f);
    rb->setAngularDrag(0.0f);
    rb->setConstraints(kFreezeRotation);
    rb->setVelocity({5, 0, 0});
    // One enemy beside where the duck lands, one beside where the cart will be 4.5 s later.
    DummyEnemy* left = MakeEnemy(kSite + Vector3{-3.5f, 0.5f, -2.5f});
    DummyEnemy* ahead = MakeEnemy(kSite + Vector3{22.5f - 3.5f, 0.5f, 2.5f});

    // Dropped onto the cart's top from just above it, keeping pace.
    GameObject* d = Fire(pool, kSite + Vector3{0, 1.6f, 0}, {5, -10, 0});
    DuckChildBullet* stuck = nullptr;
    for (int f = 0; f < 30 && !stuck; ++f) {
        e.Frame(kFrame);
        auto found = e.FindObjectsOfType<DuckChildBullet>();
        if (!found.empty()) stuck = found[0];
    }
    ASSERT_TRUE(stuck);
    EXPECT_FALSE(d->activeSelf()) << "the duck is gone once its bomb is on";
    EXPECT_EQ(stuck->transform().parent(), &cart->transform());
    EXPECT_GT(stuck->transform().up().y, 0.99f) << "standing on the cart's top";
    const Vector3 offset = stuck->transform().position() - cart->transform().position();
    EXPECT_NEAR(offset.y, 0.5f, 0.1f);

    DuckExplosion* blast = nullptr;
    for (int f = 0; f < 60 * 6 && !blast; ++f) {
        e.Frame(kFrame);
        auto found = e.FindObjectsOfType<DuckExplosion>();
        if (!found.empty()) blast = found[0];
    }
    ASSERT_TRUE(blast);
    const Vector3 at = blast->transform().position();
    EXPECT_GT(at.x - kSite.x, 20.0f) << "carried about 22 m";
    EXPECT_LT(Vector3::Distance(at, cart->transform().position() + offset), 0.2f);
    Frames(1);
    EXPECT_EQ(ahead->collapses, 1);
    EXPECT_EQ(left->collapses, 0) << "nothing left behind where the duck landed";
}

}  // namespace
}  // namespace ty::testing
