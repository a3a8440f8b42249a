// The game's hooks into voxel damage: the debris effect and props that cut themselves.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/props/PropVoxel.h"
#include "game/props/VoxelCollision.h"
#include "platform/core/Core.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/ParticleSystem.h"
#include "voxel/modifications/Modifications.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty {
namespace {

// Covers an empty list, a single colour, a full set of eight and a list that is too long. With ten
// colours the first eight are kept and the last two are dropped.
TEST(DebrisGradient, KeysAtEvenStepsForAtMostEightColours) {
    std::vector<Color> colors;
    for (int i = 0; i < 10; ++i) colors.emplace_back(0.1f * float(i), 0.5f, 1.0f, 1.0f);
    struct Case {
        int count, used;
    };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{8, 8}, Case{10, 8}}) {
        SCOPED_TRACE(c.count);
        const std::vector<Color> in(colors.begin(), colors.begin() + c.count);
        const DebrisGradientKeys g = VoxelCollision::BuildGradientKeys(in);
        EXPECT_EQ(g.used, c.used);
        for (int k = 0; k < DebrisGradientKeys::kKeys; ++k) {
            const auto& ck = g.colorKeys[size_t(k)];
            const auto& ak = g.alphaKeys[size_t(k)];
            // Used keys keep the input order, are fully opaque, and share one time between colour
            // and alpha.
            if (k < c.used) {
                EXPECT_EQ(ck.color, colors[size_t(k)]);
                EXPECT_NEAR(ck.time, float(k) / float(c.used), 1e-6f);
                EXPECT_EQ(ak.alpha, 1.0f);
                EXPECT_EQ(ak.time, ck.time);
            } else {  // zero-filled
                EXPECT_EQ(ck.color, Color(0, 0, 0, 0));
                EXPECT_EQ(ck.time, 0.0f);
                EXPECT_EQ(ak.alpha, 0.0f);
                EXPECT_EQ(ak.time, 0.0f);
            }
        }
    }
    // Times are divided by the number of used keys, not by one less. Three colours therefore sit
    // at 0, 1/3 and 2/3, and the last key does not reach 1.
    const DebrisGradientKeys three =
        VoxelCollision::BuildGradientKeys({colors[0], colors[1], colors[2]});
    EXPECT_NEAR(three.colorKeys[1].time, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(three.colorKeys[2].time, 2.0f / 3.0f, 1e-6f);
}

struct HookWorld : ::testing::Test {
    Engine e;
    VoxelCollision* vc = nullptr;
    GameObject* fx = nullptr;
    void SetUp() override {
        fx = e.templates().Create("Debris");
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = 0;
        ps->looping = false;
        ps->startLifetime = MinMax(5.0f);
        vc = e.CreateGameObject("VoxelCollision")->AddComponent<VoxelCollision>();
        vc->_ParticleEffect = Ref<GameObject>(fx);
        vc->particlesPerColor = 4;
    }
    // A 3 x 3 x 3 prop at the origin that cuts itself where tagged bodies touch it.
    DynamicVoxelObj* MakeProp(PropVoxel*& pv) {
        GameObject* prop = e.CreateGameObject("Crate");
        prop->tag = "Prop";
        GameObject* child = e.CreateGameObject("Voxel Mesh", &prop->transform());
        auto* obj = prop->AddComponent<DynamicVoxelObj>();
        obj->targetFilter = Ref<MeshFilter>(child->AddComponent<MeshFilter>());
        auto ms = std::make_shared<MeshSettingsObj>();
        ms->useThreadedCollisionBaking = false;
        obj->meshSettings = ms;
        obj->isoSettings = std::make_shared<IsoSettings>();
        obj->dynamicSettings = std::make_shared<DynSettings>();
        std::vector<Voxel> cells(27, Voxel(0, 1));
        const Color palette[1] = {Color(1, 1, 1, 1)};
        obj->AssignVoxelData(std::make_unique<VoxelData>(cells, palette, Vector3Int(3, 3, 3)),
                             false);
        pv = prop->AddComponent<PropVoxel>();
        e.Frame(1.0 / 60.0);
        return obj;
    }
    static void Touch(PropVoxel& pv, GameObject* other) {
        Collision c;
        c.gameObject = other;
        c.transform = &other->transform();
        c.contacts.push_back({Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 0, -1)});
        pv.OnCollisionEnter(c);
    }
};

// Two colours at particlesPerColor 4 must give four red and four blue particles.
TEST_F(HookWorld, DebrisBurstsInTheRemovedColoursAtTheContactUnderItsParent) {
    ASSERT_EQ(VoxelCollision::instance.get(), vc);
    GameObject* part = e.CreateGameObject("Arm");
    // Placed away from the contact point, so the position check can tell a world position of (1,
    // 2, 3) from an offset relative to the parent.
    part->transform().setPosition({5, 0, 0});
    vc->posParticle = {1, 2, 3};
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
    LogCapture cap;
    vc->SpawnParticle({red, blue}, &part->transform());
    EXPECT_TRUE(cap.Contains("Particle"));
    ASSERT_EQ(part->transform().childCount(), 1);
    Transform& effect = *part->transform().GetChild(0);
    EXPECT_EQ(effect.position(), Vector3(1, 2, 3));
    auto* ps = effect.gameObject().GetComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    int reds = 0, blues = 0;
    for (const Particle& p : ps->particles()) {
        reds += p.color == red;
        blues += p.color == blue;
    }
    EXPECT_EQ(reds, 4);
    EXPECT_EQ(blues, 4);
    Ref<GameObject> alive(&effect.gameObject());
    // 110 frames of 1/60 s reach about 1.83 s, and the 20 that follow reach about 2.17 s, which
    // brackets the 2 s limit from both sides.
    for (int i = 0; i < 110; ++i) e.Frame(1.0 / 60.0);
    EXPECT_TRUE(alive);
    for (int i = 0; i < 20; ++i) e.Frame(1.0 / 60.0);
    EXPECT_FALSE(alive);  // gone after 2 s
}

TEST_F(HookWorld, PropsAreCutOnlyByTaggedBodies) {
    vc->propRadius = 2.5f;
    PropVoxel* pv = nullptr;
    DynamicVoxelObj* obj = MakeProp(pv);
    GameObject* prop = &obj->gameObject();
    EXPECT_EQ(pv->radius, 2.5f);
    EXPECT_EQ(prop->tag, "Untagged");
    EXPECT_EQ(prop->layer, e.layers().NameToLayer("Default"));

    GameObject* ground = e.CreateGameObject("Ground");
    GameObject* ball = e.CreateGameObject("Ball");
    ball->tag = "Bullet";
    Touch(*pv, ground);
    EXPECT_FALSE(obj->destructionActive);
    Touch(*pv, ball);
    EXPECT_TRUE(obj->destructionActive);
    EXPECT_EQ(vc->posParticle, Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(obj->lastDestructionPoint, Vector3(0.5f, 0.5f, 0.5f));

    // A cutting radius below one voxel is refused by the object.
    obj->destructionActive = false;
    pv->radius = 0.5f;
    Touch(*pv, ball);
    EXPECT_FALSE(obj->destructionActive);
}

TEST_F(HookWorld, ABodyThatCarvesForItselfIsLeftToItAndEveryCutIsCounted) {
    vc->propRadius = 1.5f;
    PropVoxel* pv = nullptr;
    DynamicVoxelObj* obj = MakeProp(pv);
    GameObject* fist = e.CreateGameObject("Fist");
    fist->tag = "RagdollPart";
    fist->AddComponent<VoxCollider>();
    Touch(*pv, fist);
    EXPECT_FALSE(obj->destructionActive);  // the fist's own cut is not pre-empted

    GameObject* ball = e.CreateGameObject("Ball");
    ball->tag = "Bullet";
    Touch(*pv, ball);
    ASSERT_TRUE(obj->destructionActive);
    // The search runs on a worker.
    for (int i = 0; i < 1000 && obj->destructionActive; ++i) {
        e.Frame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_FALSE(obj->destructionActive);
    EXPECT_EQ(vc->propDestructions, 1);
    EXPECT_EQ(vc->propCellsRemoved, 27 - obj->ActiveVoxelCount());
    EXPECT_GT(vc->propCellsRemoved, 0);
}

}  // namespace
}  // namespace ty
