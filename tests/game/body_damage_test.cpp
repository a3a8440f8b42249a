// Body-part contacts of a ragdoll: sound, bone-crack score and voxel carving.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GameFixture.h"
#include "game/props/VoxelCollision.h"
#include "game/ragdoll/RagdollSFX.h"
#include "game/ragdoll/SkeletonController.h"
#include "platform/audio/AudioSource.h"
#include "platform/jobs/JobSystem.h"
#include "platform/tween/Tween.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty::testing {
namespace {

struct BodyDamage : GameFixture {
    // Two separate clips let Playing tell a thump from a crack by comparing the clip a source
    // holds.
    AudioClipRef hitClip = AudioClip::SynthHitThump(1);
    AudioClipRef boneClip = AudioClip::SynthBoneCrack(1);
    GameObject* ground = nullptr;
    VoxelCollision* vc = nullptr;
    DynamicVoxelObj* vox = nullptr;

    void SetUp() override {
        // Jobs finish as they are scheduled, so every run takes the same frames and the
        // half-second score tick never lands in the middle of a case.
        JobSystem::Configure(e, {.runInline = true});
        GameFixture::SetUp();
        // Pop-ups tween; made here, since systems must not be added during a physics step.
        TweenSystem::Get(e);
        // As on every real character: the parts touching each other are ignored.
        for (auto& p : gm->_playerRagdoll ? gm->_playerRagdoll->_CharacterParts
                                          : std::vector<Ref<CharacterPart>>{})
            p->gameObject().tag = "RagdollPart";
        gm->ActiveRagdoll();
        for (auto& p : Ragdoll()->_CharacterParts) p->gameObject().tag = "RagdollPart";
        ASSERT_TRUE(Ragdoll() && Ragdoll()->isRagdollActived);
        // Sounds: many sources so that no sound is dropped for want of one.
        GameObject* sfxObj = e.CreateGameObject("SFX", &Ragdoll()->transform());
        auto* sfx = sfxObj->AddComponent<RagdollSFX>();
        for (int i = 0; i < 8; ++i)
            sfx->_AudioSources.push_back(Ref<AudioSource>(sfxObj->AddComponent<AudioSource>()));
        sfx->_bitClips = {hitClip};
        sfx->_boneClips = {boneClip};
        Ragdoll()->_RagdollSfx = Ref<RagdollSFX>(sfx);
        ground = e.CreateGameObject("Ground");
        vc = e.CreateGameObject("VoxelCollision")->AddComponent<VoxelCollision>();
        // Body part 1 gets a small Remove-mode voxel model.
        CharacterPart* p = Part();
        GameObject* model = e.CreateGameObject("Model", &p->transform());
        GameObject* child = e.CreateGameObject("Voxel Mesh", &model->transform());
        vox = model->AddComponent<DynamicVoxelObj>();
        vox->objectScale = 0.05f;
        vox->targetFilter = Ref<MeshFilter>(child->AddComponent<MeshFilter>());
        auto ms = std::make_shared<MeshSettingsObj>();
        ms->useThreadedCollisionBaking = false;
        vox->meshSettings = ms;
        auto iso = std::make_shared<IsoSettings>();
        iso->isolationMode = IsoSettings::IsolationMode::None;
        vox->isoSettings = iso;
        auto dyn = std::make_shared<DynSettings>();
        dyn->destructionMode = DynSettings::DestructionMode::Remove;
        vox->dynamicSettings = dyn;
        std::vector<Voxel> cells(8 * 8 * 8, Voxel(0, 1));
        const Color palette[1] = {Color(1, 0, 0, 1)};
        vox->AssignVoxelData(std::make_unique<VoxelData>(cells, palette, Vector3Int(8, 8, 8)),
                             false);
        p->vox = Ref<DynamicVoxelObj>(vox);
        p->radius = 2.0f;
        // The first mesh places the model's centre on the part (a worker builds it).
        for (int i = 0; i < 500 && !vox->pivotInit; ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_TRUE(vox->pivotInit);
    }

    CharacterPart* Part() { return Ragdoll()->_CharacterParts[1].get(); }

    // Until the voxel model has dealt with its request (its search runs on a worker).
    void WaitIdle() {
        // Carving and the mesh rebuild have separate flags, and a rebuild can be requested but not
        // yet running, so all three must be clear before the model counts as idle.
        for (int i = 0; i < 1000 && (vox->destructionActive || vox->meshRegenerationActive ||
                                     vox->meshRegenerationRequested);
             ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // A rebuild still pending after 1000 frames is tolerated, a carve is not. The failure
        // leaves only this helper; the calling test carries on.
        ASSERT_FALSE(vox->destructionActive);
    }

    // The part touches `other` while moving at `speed` m/s.
    void Hit(float speed, GameObject* other = nullptr) {
        CharacterPart* p = Part();
        // The motion is straight against the contact normal, so the whole speed goes into the
        // contact.
        p->_Body->setVelocity({0, -speed, 0});
        Collision c;
        c.gameObject = other ? other : ground;
        c.transform = &c.gameObject->transform();
        ContactPoint cp;
        // Touching at the part's own position puts the carving sphere at the middle of the model,
        // which was centred there in SetUp.
        cp.point = p->transform().position();
        cp.normal = {0, 1, 0};
        c.contacts.push_back(cp);
        // No physics step runs between setting the velocity and this call, so gravity cannot push
        // a speed such as 9.99 over a threshold.
        p->OnCollisionEnter(c);
    }

    int Playing(const AudioClipRef& clip) {
        // Only sources still sounding count, so a clip that has run out, or was stopped, is no
        // longer seen.
        int n = 0;
        for (auto& s : Ragdoll()->_RagdollSfx->_AudioSources)
            if (s->isPlaying() && s->clip == clip) ++n;
        return n;
    }
};

// The cases sit on both sides of each limit: carving needs more than 2 m/s, while the thump starts
// at exactly 6 and the crack replaces it at exactly 10. The score is the speed with its fraction
// cut off, so 14.7 pays 14.
TEST_F(BodyDamage, SpeedThresholdsForSoundScoreAndCarving) {
    struct Case {
        float speed;
        int hits, bones, score;
        bool carve;
    };
    const Case cases[] = {
        {2.0f, 0, 0, 0, false},  {2.01f, 0, 0, 0, true}, {5.99f, 0, 0, 0, true},
        {6.0f, 1, 0, 0, true},   {9.99f, 1, 0, 0, true}, {10.0f, 0, 1, 10, true},
        {14.7f, 0, 1, 14, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // Silences what the previous case left playing, which would otherwise be counted again.
        for (auto& s : Ragdoll()->_RagdollSfx->_AudioSources) s->Stop();
        // Score and carves are compared as differences around the single hit, so points gained in
        // the waiting frames of an earlier case do not matter.
        const int before = gm->scoreCount;
        const int carves = Part()->carves;
        LogCapture cap;
        Hit(c.speed);
        EXPECT_EQ(Playing(hitClip), c.hits);
        EXPECT_EQ(Playing(boneClip), c.bones);
        EXPECT_EQ(gm->scoreCount - before, c.score);
        EXPECT_EQ(Part()->carves - carves, c.carve ? 1 : 0);
        EXPECT_EQ(cap.Contains("Start des"), c.carve);
        EXPECT_EQ(Part()->isActive, c.carve);
        WaitIdle();  // the request is processed
        // 35 frames are about 0.58 s, more than the half second during which the part refuses
        // another carve.
        Frames(35);  // and the cool-down ends
    }
    // Only the 10.0 and 14.7 cases cracked a bone, so there are two entries, in the order of the
    // hits.
    ASSERT_EQ(Ragdoll()->boneScores.size(), 2u);
    EXPECT_EQ(Ragdoll()->boneScores[0].partId, 1);
    EXPECT_EQ(Ragdoll()->boneScores[0].points, 10);
}

TEST_F(BodyDamage, CarvesTheModelWhereItTouchedAndPlacesTheDebris) {
    const int cells = vox->ActiveVoxelCount();
    Hit(5.0f);
    Part()->_Body->setVelocity({0, 0, 0});  // the request is placed when its routine starts
    // Checked before any frame runs, while the part is still exactly where the contact was
    // reported.
    EXPECT_EQ(vc->posParticle, Part()->transform().position());
    EXPECT_TRUE(vox->destructionActive);
    // The search runs on a worker: give it a moment between frames.
    for (int i = 0; i < 500 && vox->ActiveVoxelCount() == cells; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // A sphere of radius 2 voxels around the grid's centre (the pivot sits there).
    EXPECT_EQ(cells - vox->ActiveVoxelCount(), 32);
}

TEST_F(BodyDamage, OneCarvePerHalfSecondWhileSoundAndScoreCountEveryHit) {
    Hit(10.0f);
    Frames(10);  // 0.17 s
    Hit(12.0f);
    // The second hit falls inside the cool-down and carves nothing, yet its 12 points join the
    // first 10, and both cracks are still sounding on separate sources.
    EXPECT_EQ(Part()->carves, 1);
    EXPECT_EQ(gm->scoreCount, 22);
    EXPECT_EQ(Playing(boneClip), 2);
    EXPECT_EQ(Ragdoll()->boneCracks, 2);
    // The first pop-up holds the second back.
    EXPECT_EQ(PopupCount(), 1);
    Frames(25);  // past 0.5 s since the first carve
    EXPECT_FALSE(Part()->isActive);
    // The end of the cool-down says nothing about the worker, so the model must be idle too before
    // a second carve is expected.
    WaitIdle();
    Hit(3.0f);
    EXPECT_EQ(Part()->carves, 2);
}

TEST_F(BodyDamage, OtherRagdollPartsAndStandingCharactersDoNoDamage) {
    GameObject* otherPart = e.CreateGameObject("OtherRagdollBone");
    otherPart->tag = "RagdollPart";
    LogCapture cap;
    // 20 m/s is beyond all the thresholds, so silence and no damage can only come from the other
    // object's tag.
    Hit(20.0f, otherPart);
    EXPECT_EQ(gm->scoreCount, 0);
    EXPECT_EQ(Playing(hitClip) + Playing(boneClip), 0);
    EXPECT_EQ(Part()->carves, 0);
    EXPECT_FALSE(Part()->isActive);

    Ragdoll()->isRagdollActived = false;  // animated: touching the world is harmless
    // This hit uses the untagged ground, which leaves the inactive ragdoll as the one reason for
    // nothing to happen. The log capture spans both halves.
    Hit(20.0f);
    EXPECT_EQ(gm->scoreCount, 0);
    EXPECT_EQ(Playing(boneClip), 0);
    EXPECT_EQ(Part()->carves, 0);
    EXPECT_FALSE(cap.Contains("Start des"));
}

// Sound and the crack counter work for any ragdoll; points and the list of scored bones depend on
// isPlayer.
TEST_F(BodyDamage, AnEnemyRagdollSoundsButDoesNotScore) {
    Ragdoll()->isPlayer = false;
    Hit(11.0f);
    EXPECT_EQ(Playing(boneClip), 1);
    EXPECT_EQ(gm->scoreCount, 0);
    EXPECT_EQ(Ragdoll()->boneCracks, 1);
    EXPECT_TRUE(Ragdoll()->boneScores.empty());
}

TEST(Skeleton, TheBrokenBoneFlashesTheOthersShowNormalThenAllFade) {
    Engine e;
    auto* ctl = e.CreateGameObject("Skeleton")->AddComponent<SkeletonController>();
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 3; ++i) {
        GameObject* bone = e.CreateGameObject("Bone", &ctl->transform());
        auto* part = bone->AddComponent<SkeletonPart>();
        auto* r = bone->AddComponent<MeshRenderer>();
        // Black at the start, so the colours expected later must have been set by the controller.
        r->material.color = Color(0, 0, 0, 1);
        part->_Renderers.push_back(Ref<MeshRenderer>(r));
        ctl->_SkeletonParts.push_back(Ref<SkeletonPart>(part));
        renderers.push_back(r);
    }
    const SkeletonPart& look = *ctl->_SkeletonParts[0];
    ctl->ActiveSkeleton(1);
    auto run = [&](float seconds) {
        // The product is cut to whole frames of 0.01 s: 0.15 gives 15 frames and 1.1 gives 110, so
        // the fade is checked at 1.25 s in total.
        for (int i = 0; i < int(seconds * 100); ++i) e.Frame(0.01);
    };
    run(0.15f);
    // The exact comparisons need the colour changes to have finished, not just begun, by 0.15 s.
    EXPECT_EQ(renderers[0]->material.color, look.defoultColor);
    EXPECT_EQ(renderers[1]->material.color, look.activeColor);
    EXPECT_EQ(renderers[2]->material.color, look.defoultColor);
    run(1.1f);
    for (MeshRenderer* r : renderers) EXPECT_EQ(r->material.color, look.fadeColor);
}

}  // namespace
}  // namespace ty::testing
