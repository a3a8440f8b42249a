// The darts board: which contacts knock a dart off, the board's sound never
// over itself, and the reset that puts every dart back armed.
#include "game/weapons/Darts.h"

#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "game/props/ActionInvoke.h"
#include "game/weapons/DartsPart.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSystem.h"

namespace ty::testing {
namespace {

struct DartsBoard : GameFixture {
    static constexpr int kDarts = 3;
    Darts* darts = nullptr;
    AudioSource* sound = nullptr;

    // A board 6 m off the spawn with three darts in a row 0.5 m apart, each
    // under a turned holder so that its own local pose is zero when armed.
    void SetUp() override {
        GameFixture::SetUp();
        e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
        PhysicsWorld::Get(e).setGravity({0, -9.81f, 0});
        GameObject* board = e.CreateGameObject("Darts");
        board->transform().setPosition({6, 2, 0});
        sound = board->AddComponent<AudioSource>();
        sound->clip = AudioClip::SynthTone(200, 0.5f);
        sound->playOnAwake = false;
        darts = board->AddComponent<Darts>();
        darts->_Source = Ref<AudioSource>(sound);
        for (int i = 0; i < kDarts; ++i) {
            GameObject* holder = e.CreateGameObject("Spot", &board->transform());
            holder->transform().setLocalPosition({0.5f * float(i), 0, 0});
            holder->transform().setLocalEulerAngles({0, 20.0f * float(i), 0});
            GameObject* dart = e.CreateGameObject("Dart", &holder->transform());
            dart->AddComponent<BoxCollider>()->setSize({0.1f, 0.1f, 0.3f});
            auto* body = dart->AddComponent<Rigidbody>();
            body->setIsKinematic(true);
            dart->AddComponent<DartsPart>()->_Body = Ref<Rigidbody>(body);
        }
        darts->CollectParts();
        board->AddComponent<ActionInvoke>()->_Event.AddListener(darts, &Darts::ResetState);
        Frames(1);
    }

    DartsPart& Dart(int i) { return *darts->_Parts[static_cast<size_t>(i)].get(); }
    Rigidbody& Body(int i) { return *Dart(i)._Body.get(); }

    // A loose body tagged `tag`; with `childCollider` its collider sits on an
    // untagged child, as on a car whose body carries the tag.
    Collision Touch(const char* tag, bool childCollider = false) {
        GameObject* g = e.CreateGameObject("Other");
        g->tag = tag;
        g->transform().setPosition({-50, 0, 0});  // clear of everything else
        GameObject* shape = childCollider ? e.CreateGameObject("Shape", &g->transform()) : g;
        Collision c;
        c.gameObject = g;
        c.transform = &g->transform();
        c.collider = shape->AddComponent<SphereCollider>();
        c.rigidbody = g->AddComponent<Rigidbody>();
        c.rigidbody->setIsKinematic(true);
        return c;
    }
};

TEST_F(DartsBoard, OnlyABodyPartOrACarOutsideTheEditorKnocksADartOff) {
    struct Case {
        const char* what;
        const char* tag;
        bool childCollider;
        bool editing;
        bool falls;
    } cases[] = {
        {"a body part", "RagdollPart", false, false, true},
        {"a car, tagged on its body", "Car", true, false, true},
        {"an untagged crate", "Untagged", false, false, false},
        {"the player's root", "Player", false, false, false},
        {"a body part while editing", "RagdollPart", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gm->_GameState = c.editing ? GameState::Editor : GameState::Player;
        sound->Stop();
        const Collision other = Touch(c.tag, c.childCollider);
        Dart(0).OnCollisionEnter(other);
        EXPECT_EQ(Dart(0).activated(), c.falls);
        EXPECT_EQ(Body(0).isKinematic(), !c.falls);
        EXPECT_EQ(sound->isPlaying(), c.falls);
        darts->ResetState();
        e.Destroy(other.gameObject);
    }
}

TEST_F(DartsBoard, TheBoardThunksOnceForDartsKnockedWhileItSounds) {
    const Collision part = Touch("RagdollPart");
    Dart(0).OnCollisionEnter(part);
    ASSERT_TRUE(sound->isPlaying());
    Frames(12);  // 0.2 s into the 0.5 s clip
    const float at = sound->playbackPosition();
    ASSERT_GT(at, 0.1f);
    Dart(1).OnCollisionEnter(part);
    EXPECT_TRUE(Dart(1).activated());
    EXPECT_GE(sound->playbackPosition(), at) << "the sound started over";
    // A dart already down does not sound again once the board is quiet.
    Frames(30);
    ASSERT_FALSE(sound->isPlaying());
    Dart(0).OnCollisionEnter(part);
    EXPECT_FALSE(sound->isPlaying());
    // A fresh one does.
    Dart(2).OnCollisionEnter(part);
    EXPECT_TRUE(sound->isPlaying());
}

// Real contacts: a limb thrown at the middle dart, before and after a trip to the editor.
TEST_F(DartsBoard, AKnockedDartFallsAndIsBackInPlaceToFallAgainAfterAStateChange) {
    const Vector3 spot = Dart(1).transform().position();
    auto throwLimb = [&] {
        GameObject* limb = e.CreateGameObject("Limb");
        limb->tag = "RagdollPart";
        limb->transform().setPosition(spot + Vector3{0, 0, 1.5f});
        limb->AddComponent<SphereCollider>()->setRadius(0.1f);
        auto* rb = limb->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->setVelocity({0, 0, -6});
        Frames(30);
        e.Destroy(limb);
        Frames(30);  // a second in all: the dart has dropped well clear
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first throw" : "after the editor and back");
        throwLimb();
        EXPECT_TRUE(Dart(1).activated());
        EXPECT_FALSE(Body(1).isKinematic());
        EXPECT_LT(Dart(1).transform().position().y, spot.y - 1.0f) << "it should have fallen";
        for (int i : {0, 2}) EXPECT_FALSE(Dart(i).activated()) << "dart " << i << " was missed";
        // The editor's entry resets the placements (and the return to play does again).
        gm->ActiveEditor();
        Frames(1);
        gm->ActivePlayer();
        Frames(1);
        for (int i = 0; i < kDarts; ++i) {
            SCOPED_TRACE(i);
            EXPECT_FALSE(Dart(i).activated());
            EXPECT_TRUE(Body(i).isKinematic());
            EXPECT_EQ(Dart(i).transform().localPosition(), Vector3::zero());
            EXPECT_LT(
                Quaternion::Angle(Dart(i).transform().localRotation(), Quaternion::identity()),
                1e-3f);
        }
        EXPECT_LT(Vector3::Distance(Dart(1).transform().position(), spot), 1e-4f);
    }
}

}  // namespace
}  // namespace ty::testing
