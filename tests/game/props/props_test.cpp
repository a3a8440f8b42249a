// The small props content wires: a block that stands until touched, a sound
// that never plays over itself, and the keys that spin a body.
#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "game/props/LocalAxisTorqueController.h"
#include "game/props/PhysicsPlace.h"
#include "game/props/PlaySound.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSystem.h"
#include "platform/input/Input.h"

namespace ty::testing {
namespace {

struct Props : GameFixture {
    static void Near(Vector3 a, Vector3 b, float tol = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }
};

// A block under a turned stand, 10 m off the character, and an untagged ball thrown at it.
TEST_F(Props, APlacedBlockStandsUntilAnythingTouchesItAndResetsToItsPlacedPose) {
    GameObject* stand = e.CreateGameObject("Stand");
    stand->transform().setPosition({10, 1, 0});
    stand->transform().setRotation(Quaternion::Euler(0, 90, 0));
    GameObject* block = e.CreateGameObject("Block", &stand->transform());
    block->transform().setLocalPosition({0, 0.5f, 0});
    block->transform().setLocalEulerAngles({0, 0, 10});
    block->AddComponent<BoxCollider>();
    auto* body = block->AddComponent<Rigidbody>();
    body->setIsKinematic(true);
    body->setUseGravity(false);
    auto* place = block->AddComponent<PhysicsPlace>();
    place->_Body = Ref<Rigidbody>(body);
    place->startPos = {0, 0.5f, 0};
    place->startRot = {0, 0, 10};
    Frames(30);
    EXPECT_TRUE(body->isKinematic()) << "nothing has touched it yet";

    GameObject* ball = e.CreateGameObject("Ball");
    ball->transform().setPosition({10, 1.5f, 3});
    ball->AddComponent<SphereCollider>()->setRadius(0.2f);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setMass(20);
    rb->setVelocity({0, 0, -8});
    Frames(30);
    ASSERT_FALSE(body->isKinematic());
    EXPECT_GT(Vector3::Distance(block->transform().localPosition(), place->startPos), 0.05f)
        << "knocked, the block should have moved";

    e.Destroy(ball);
    Frames(1);
    place->ResetState();
    Frames(5);
    EXPECT_TRUE(body->isKinematic());
    Near(block->transform().localPosition(), place->startPos);
    EXPECT_LT(Quaternion::Angle(block->transform().localRotation(), Quaternion::Euler(0, 0, 10)),
              0.01f);
    Near(body->velocity(), Vector3::zero());  // still again
}

TEST_F(Props, ASoundPlayerNeverStartsItsSoundOverItself) {
    e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
    GameObject* g = e.CreateGameObject("Speaker");
    auto* src = g->AddComponent<AudioSource>();
    src->clip = AudioClip::SynthTone(300, 0.5f);
    src->playOnAwake = false;
    auto* play = g->AddComponent<PlaySound>();
    play->_Source = Ref<AudioSource>(src);
    Frames(1);
    play->Play();
    ASSERT_TRUE(src->isPlaying());
    Frames(12);
    const float at = src->playbackPosition();
    ASSERT_GT(at, 0.1f);
    play->Play();
    EXPECT_GE(src->playbackPosition(), at) << "restarted while playing";
    Frames(30);
    ASSERT_FALSE(src->isPlaying());
    play->Play();
    EXPECT_TRUE(src->isPlaying()) << "once it has ended it plays again";
    // Without a source there is nothing to play, and nothing breaks.
    auto* bare = e.CreateGameObject("Mute")->AddComponent<PlaySound>();
    bare->Play();
}

TEST_F(Props, SpinKeysTurnTheBodyAboutItsOwnUpAxisAndLeftWins) {
    auto* input = e.AddSystem(std::make_unique<Input>());
    GameObject* g = e.CreateGameObject("Turntable");
    g->transform().setPosition({10, 0, 0});
    g->transform().setRotation(Quaternion::Euler(90, 0, 0));  // its up axis is world -z
    g->AddComponent<BoxCollider>();
    auto* rb = g->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setAngularDrag(0);
    rb->setMaxAngularVelocity(100);
    auto* spin = g->AddComponent<LocalAxisTorqueController>();
    spin->torqueAmount = 4;
    ASSERT_EQ(spin->rb.get(), rb) << "found on its own object";
    const Vector3 up = g->transform().up();
    struct Case {
        const char* keys;
        std::vector<Key> held;
        float sign;
    } cases[] = {
        {"Q", {Key::Q}, -1},
        {"E", {Key::E}, 1},
        {"both", {Key::Q, Key::E}, -1},
        {"none", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        for (Key k : c.held) input->InjectKey(k, true);
        rb->setAngularVelocity(Vector3::zero());
        Frames(1, 0.01);  // the keys are down from this frame on
        rb->setAngularVelocity(Vector3::zero());
        Frames(10, 0.01);  // ten physics steps at 4 rad/s² each
        for (Key k : c.held) input->InjectKey(k, false);
        Near(rb->angularVelocity(), up * (c.sign * 4.0f * 0.1f), 2e-3f);
        Frames(1, 0.01);
    }
}

}  // namespace
}  // namespace ty::testing
