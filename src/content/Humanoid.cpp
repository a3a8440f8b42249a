#include "content/Humanoid.h"

#include <cctype>

#include "content/CarDriving.h"
#include "content/GameLayers.h"
#include "content/HumanoidClips.h"
#include "content/VoxelKit.h"
#include "content/Weapons.h"
#include "game/player/Footsteps.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerCameraController.h"
#include "game/player/PlayerController.h"
#include "game/player/TouchInputLink.h"
#include "game/ragdoll/CharacterPart.h"
#include "game/ragdoll/RagdollController.h"
#include "game/ragdoll/RagdollSFX.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Core.h"
#include "platform/movement/CameraRigController.h"
#include "platform/movement/InputAdapters.h"
#include "platform/movement/TurnTowardVelocity.h"
#include "platform/movement/WalkerController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "voxel/modifications/Modifications.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty::content {
namespace {

// One ragdoll bone: where it sits in its parent, the box that fleshes it out,
// its mass and how far its joint may bend.
struct Bone {
    const char* name;
    int parent;  // index into the table, -1 for the pelvis
    Vector3 localPosition;
    Vector3 boxCenter;
    Vector3 boxSize;
    float mass;
    float lowTwist, highTwist, swing1, swing2;
    Vector3 twistAxis;
    int colour;    // of the part's voxel model: 0 skin, 1 shirt, 2 trousers, 3 shoes
    bool strikes;  // a forearm or shin: what kicks and punches hit with
};

// How bones carve props (VoxCollider): a cut of speed x 0.1 x radius metres, from
// this impact speed on. Forearms and shins hit harder than the rest.
constexpr float kCarveMinSpeed = 3.0f;
constexpr float kBodyCarve = 0.4f;
constexpr float kStrikeCarve = 0.5f;

// Metres; the character stands about 1.7 m tall with its feet at the root.
const Bone kBones[] = {
    {"Pelvis",
     -1,
     {0, 0.95f, 0},
     {0, 0.05f, 0},
     {0.34f, 0.22f, 0.2f},
     3.0f,
     0,
     0,
     0,
     0,
     {1, 0, 0},
     2,
     false},
    {"Chest",
     0,
     {0, 0.16f, 0},
     {0, 0.2f, 0},
     {0.38f, 0.4f, 0.22f},
     3.5f,
     -20,
     20,
     15,
     15,
     {0, 1, 0},
     1,
     false},
    {"Head",
     1,
     {0, 0.42f, 0},
     {0, 0.14f, 0},
     {0.26f, 0.28f, 0.26f},
     1.2f,
     -40,
     40,
     30,
     30,
     {0, 1, 0},
     0,
     false},
    {"UpperArm.L",
     1,
     {-0.25f, 0.34f, 0},
     {0, -0.14f, 0},
     {0.12f, 0.3f, 0.12f},
     0.6f,
     -60,
     60,
     80,
     30,
     {0, 1, 0},
     1,
     false},
    {"LowerArm.L",
     3,
     {0, -0.3f, 0},
     {0, -0.13f, 0},
     {0.1f, 0.28f, 0.1f},
     0.4f,
     -90,
     0,
     10,
     10,
     {1, 0, 0},
     0,
     true},
    {"UpperArm.R",
     1,
     {0.25f, 0.34f, 0},
     {0, -0.14f, 0},
     {0.12f, 0.3f, 0.12f},
     0.6f,
     -60,
     60,
     80,
     30,
     {0, 1, 0},
     1,
     false},
    {"LowerArm.R",
     5,
     {0, -0.3f, 0},
     {0, -0.13f, 0},
     {0.1f, 0.28f, 0.1f},
     0.4f,
     -90,
     0,
     10,
     10,
     {1, 0, 0},
     0,
     true},
    {"UpperLeg.L",
     0,
     {-0.1f, -0.04f, 0},
     {0, -0.2f, 0},
     {0.15f, 0.42f, 0.15f},
     1.7f,
     -90,
     30,
     30,
     10,
     {1, 0, 0},
     2,
     false},
    {"LowerLeg.L",
     7,
     {0, -0.43f, 0},
     {0, -0.2f, 0.02f},
     {0.13f, 0.42f, 0.16f},
     1.0f,
     0,
     110,
     5,
     5,
     {1, 0, 0},
     3,
     true},
    {"UpperLeg.R",
     0,
     {0.1f, -0.04f, 0},
     {0, -0.2f, 0},
     {0.15f, 0.42f, 0.15f},
     1.7f,
     -90,
     30,
     30,
     10,
     {1, 0, 0},
     2,
     false},
    {"LowerLeg.R",
     9,
     {0, -0.43f, 0},
     {0, -0.2f, 0.02f},
     {0.13f, 0.42f, 0.16f},
     1.0f,
     0,
     110,
     5,
     5,
     {1, 0, 0},
     3,
     true},
};
// Follows the table, so a new bone needs no count changed. Add it at the end, though: indices 0
// and 2 are used below as pelvis and head, and the index also picks the body-part model.
constexpr int kBoneCount = static_cast<int>(sizeof(kBones) / sizeof(kBones[0]));

// The generated body-part models of a skin: tools/voxgen writes one file per skin.
std::string SkinModel(const Skin& s) {
    std::string name = "body_";
    // "Rookie" becomes "body_rookie". The cast to unsigned char is needed because tolower is
    // undefined for negative values other than EOF, which a plain char may hold.
    for (char c : s.name) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Hair and the eyes under its fringe, shown with the head's model.
GameObject* AddHair(Engine& e, GameObject& head, Color colour) {
    GameObject* hair = e.CreateGameObject("Hair", &head.transform());
    hair->transform().setLocalPosition({0, 0.27f, -0.01f});
    hair->AddComponent<MeshFilter>(Primitives::Box({0.28f, 0.07f, 0.28f}, colour));
    hair->AddComponent<MeshRenderer>();
    for (float x : {-0.06f, 0.06f}) {
        GameObject* eye = e.CreateGameObject("Eye", &hair->transform());
        eye->transform().setLocalPosition({x, -0.1f, 0.135f});
        eye->AddComponent<MeshFilter>(
            Primitives::Box({0.045f, 0.05f, 0.01f}, Color(0.08f, 0.08f, 0.1f)));
        eye->AddComponent<MeshRenderer>();
    }
    return hair;
}

// Where a bone's voxel model sits: on its box, moved back by what the outfit adds.
Vector3 ModelCentre(const Bone& b, Outfit outfit, int bone) {
    return b.boxCenter + OutfitShift(outfit, bone) * kBodyVoxelSize;
}

}  // namespace

bool CoversHead(Outfit outfit) {
    return outfit == Outfit::Knight || outfit == Outfit::Astronaut || outfit == Outfit::Robot ||
           outfit == Outfit::Chef;
}

RagdollController* HumanoidRagdoll(Engine& e, Transform& holder, const BodyLook& look,
                                   int boneLayer) {
    GameObject* ragRoot = e.CreateGameObject("Ragdoll", &holder);
    auto* rc = ragRoot->AddComponent<RagdollController>();
    rc->destructionRadius = 2.0f;
    rc->parentPlevis = Ref<Transform>(&ragRoot->transform());

    std::vector<GameObject*> bones;
    for (int i = 0; i < kBoneCount; ++i) {
        const Bone& b = kBones[i];
        Transform* parent = b.parent < 0 ? &ragRoot->transform()
                                         : &bones[static_cast<size_t>(b.parent)]->transform();
        GameObject* g = e.CreateGameObject(b.name, parent);
        g->tag = "RagdollPart";
        g->layer = boneLayer;
        g->transform().setLocalPosition(b.localPosition);
        auto* rb = g->AddComponent<Rigidbody>();
        rb->setMass(b.mass);
        rb->setIsKinematic(true);
        rb->setDrag(0.05f);
        rb->setAngularDrag(0.5f);
        auto* box = g->AddComponent<BoxCollider>();
        box->setCenter(b.boxCenter);
        box->setSize(b.boxSize);
        box->material.dynamicFriction = 0.6f;
        box->material.staticFriction = 0.6f;
        box->material.bounciness = 0.1f;
        auto* part = g->AddComponent<CharacterPart>();
        part->partId = i;
        // The bone carves the props it strikes, the harder the wider (kicks and punches too).
        auto* carve = g->AddComponent<VoxCollider>();
        carve->useRelativeVelocity = true;
        carve->useObjScale = true;
        carve->minCollisionRelative = kCarveMinSpeed;
        carve->destructionRadius = b.strikes ? kStrikeCarve : kBodyCarve;
        part->_RagdollController = Ref<RagdollController>(rc);
        if (b.parent >= 0) {
            auto* joint = g->AddComponent<CharacterJoint>();
            joint->connectedBody =
                Ref<Rigidbody>(bones[static_cast<size_t>(b.parent)]->GetComponent<Rigidbody>());
            joint->axis = b.twistAxis;
            joint->lowTwistLimit.limit = b.lowTwist;
            joint->highTwistLimit.limit = b.highTwist;
            joint->swing1Limit.limit = b.swing1;
            joint->swing2Limit.limit = b.swing2;
        }
        // The part's look is a voxel model that takes the damage; the box does the colliding.
        // An outfit widens a part's model; keep the plain part on its box.
        GameObject* model = BodyPartModel(e, *g, look.model, i, ModelCentre(b, look.outfit, i));
        part->vox = Ref<DynamicVoxelObj>(model->GetComponent<DynamicVoxelObj>());
        part->_Colliders.push_back(Ref<Collider>(box));
        rc->_Bodies.push_back(Ref<Rigidbody>(rb));
        rc->_CharacterParts.push_back(Ref<CharacterPart>(part));
        bones.push_back(g);
    }
    rc->plevis = Ref<Transform>(&bones[0]->transform());
    // Hair and eyes ride on the head; they hide in first-person view. Headgear
    // covers them both.
    GameObject* head = bones[2];
    rc->fpsActive = {Ref<GameObject>(&head->transform().Find("Model")->gameObject())};
    if (!CoversHead(look.outfit))
        rc->fpsActive.push_back(Ref<GameObject>(AddHair(e, *head, look.hair)));

    // Sounds: a small pool so overlapping hits still play.
    GameObject* sfxObj = e.CreateGameObject("SFX", &bones[0]->transform());
    auto* sfx = sfxObj->AddComponent<RagdollSFX>();
    for (int i = 0; i < 3; ++i) {
        auto* src = sfxObj->AddComponent<AudioSource>();
        src->playOnAwake = false;
        src->spatialBlend = 0.8f;
        sfx->_AudioSources.push_back(Ref<AudioSource>(src));
    }
    for (uint32_t s = 0; s < 3; ++s) {
        sfx->_ahClips.push_back(SynthClip(e, SynthEffect::Cry, s));
        sfx->_bitClips.push_back(SynthClip(e, SynthEffect::HitThump, s));
        sfx->_boneClips.push_back(SynthClip(e, SynthEffect::BoneCrack, s));
    }
    rc->_RagdollSfx = Ref<RagdollSFX>(sfx);
    return rc;
}

namespace {

GameObject* BuildCharacter(Engine& e, const Skin& skin) {
    GameObject* root = e.templates().Create("Character." + skin.name);
    root->tag = "Player";
    root->layer = CharacterLayer(e);

    auto* body = root->AddComponent<Rigidbody>();
    body->setMass(60.0f);
    body->setConstraints(kFreezeRotation);
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->setRadius(0.28f);
    capsule->setHeight(1.7f);
    capsule->setCenter({0, 0.85f, 0});
    capsule->material.dynamicFriction = 0.0f;
    capsule->material.staticFriction = 0.0f;
    capsule->material.frictionCombine = PhysicMaterialCombine::Minimum;
    auto* walker = root->AddComponent<WalkerController>();
    walker->groundMask = GroundLayers(e);
    walker->moveSpeed = 4.5f;
    walker->jumpSpeed = 5.5f;
    root->AddComponent<CharacterInputAdapter>();
    root->AddComponent<TouchInputLink>();
    auto* stepSource = root->AddComponent<AudioSource>();
    stepSource->playOnAwake = false;
    stepSource->spatialBlend = 0.7f;
    auto* steps = root->AddComponent<Footsteps>();
    steps->walker = Ref<WalkerController>(walker);
    steps->source = Ref<AudioSource>(stepSource);
    auto* pc = root->AddComponent<PlayerController>();
    pc->_WalkerController = Ref<WalkerController>(walker);
    auto* anim = root->AddComponent<AnimationPlayer>();
    auto* pa = root->AddComponent<PlayerAnimation>();
    pa->_AnimationPlayer = Ref<AnimationPlayer>(anim);
    pc->_playerAnimation = Ref<PlayerAnimation>(pa);

    // Visual body: turns toward the walking direction and holds the ragdoll.
    GameObject* visual = e.CreateGameObject("Body", &root->transform());
    auto* turn = visual->AddComponent<TurnTowardVelocity>();
    turn->walker = Ref<WalkerController>(walker);
    pc->_TurnTowardVelocity = Ref<TurnTowardVelocity>(turn);

    RagdollController* rc = HumanoidRagdoll(
        e, visual->transform(), {SkinModel(skin), skin.hair, skin.outfit}, GameLayer(e, "Ragdoll"));
    rc->isPlayer = true;
    rc->_playerForward = Ref<Transform>(&visual->transform());
    pc->_RagdollController = Ref<RagdollController>(rc);
    GameObject* head = &rc->_Bodies[2]->gameObject();

    AddHumanoidClips(*anim, *pc);

    // Camera rig: yaw on the rig, pitch on its child, the camera on the arm.
    GameObject* rig = e.CreateGameObject("CameraRig", &root->transform());
    auto* rigCtl = rig->AddComponent<CameraRigController>();
    rig->AddComponent<CameraInputAdapter>()->isMobile = true;
    GameObject* pitch = e.CreateGameObject("Pitch", &rig->transform());
    // Start looking a little down, at the ground ahead rather than the horizon.
    pitch->transform().setLocalRotation(Quaternion::Euler(14, 0, 0));
    GameObject* arm = e.CreateGameObject("Arm", &pitch->transform());
    rigCtl->target = Ref<Transform>(&root->transform());
    rigCtl->pitchPivot = Ref<Transform>(&pitch->transform());
    rigCtl->cameraArm = Ref<Transform>(&arm->transform());
    rigCtl->body = Ref<Transform>(&visual->transform());
    rigCtl->headPoint = Ref<Transform>(&head->transform());
    rigCtl->pivotOffset = {0, 1.45f, 0};
    rigCtl->SetDistance(3.6f);
    rigCtl->minPitch = -30.0f;
    rigCtl->maxPitch = 65.0f;
    walker->referenceCamera = Ref<Transform>(&rig->transform());
    auto marker = [&](const char* name, Vector3 p) {
        GameObject* m = e.CreateGameObject(name, &arm->transform());
        m->transform().setLocalPosition(p);
        return Ref<Transform>(&m->transform());
    };
    auto* pcc = root->AddComponent<PlayerCameraController>();
    pcc->_CameraController = Ref<CameraRigController>(rigCtl);
    pcc->tpsPoint = marker("tpsPoint", {0.45f, 0.1f, 0});
    pcc->fpsPoint = marker("fpsPoint", {0, 0.1f, 0.12f});
    pcc->fpsShoot = marker("fpsShoot", {0.25f, 0.05f, -0.35f});
    GameObject* cam = e.CreateGameObject("PlayerCamera", &arm->transform());
    cam->transform().setLocalPosition(pcc->tpsPoint->localPosition());
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    camera->nearClipPlane = 0.05f;
    pcc->_PlayerCamera = Ref<GameObject>(cam);
    rigCtl->viewCamera = Ref<Transform>(&cam->transform());
    rigCtl->ignoreColliders = Ref<Transform>(&root->transform());
    pc->_cameraController = Ref<PlayerCameraController>(pcc);
    AddWeaponHolder(e, *root);
    AddCarInteraction(e, *root, *pc);
    return root;
}

}  // namespace

const std::vector<Skin>& Skins() {
    static const std::vector<Skin> skins = {
        {"Rookie", Color::FromHex(0xF1C27D), Color::FromHex(0x2F80ED), Color::FromHex(0x34495E),
         Color::FromHex(0x1B1B1B), Color::FromHex(0x5B3A1E)},
        {"Tomato", Color::FromHex(0xE0AC69), Color::FromHex(0xE74C3C), Color::FromHex(0xF2F2F2),
         Color::FromHex(0x2D2D2D), Color::FromHex(0xF5D142)},
        {"Lime", Color::FromHex(0x8D5524), Color::FromHex(0x7ED957), Color::FromHex(0x6C3483),
         Color::FromHex(0xFFFFFF), Color::FromHex(0x111111)},
        {"Knight", Color::FromHex(0xE8B98A), Color::FromHex(0xA9B2BC), Color::FromHex(0x5D6670),
         Color::FromHex(0x3B4148), Color::FromHex(0x6E4B2A), Outfit::Knight, true},
        {"Astronaut", Color::FromHex(0xF1C27D), Color::FromHex(0xF4F5F7), Color::FromHex(0xE2E5EA),
         Color::FromHex(0x7F8C8D), Color::FromHex(0x3A2A1A), Outfit::Astronaut, true},
        {"Robot", Color::FromHex(0xB4BCC6), Color::FromHex(0x4F7CAC), Color::FromHex(0x5F6A75),
         Color::FromHex(0x3A3F45), Color::FromHex(0x2B2F33), Outfit::Robot, true},
        {"Chef", Color::FromHex(0xE0AC69), Color::FromHex(0xFAFAFA), Color::FromHex(0x222222),
         Color::FromHex(0x1B1B1B), Color::FromHex(0x4A2C16), Outfit::Chef, false},
        {"Zombie", Color::FromHex(0x86B05A), Color::FromHex(0x6A7D8C), Color::FromHex(0x5B4A3A),
         Color::FromHex(0x3E3E3E), Color::FromHex(0x3D4A2F), Outfit::Zombie, true},
    };
    return skins;
}

GameObject* SkinFigure(Engine& e, const Skin& skin, Transform* parent) {
    GameObject* root = e.CreateGameObject("Figure." + skin.name, parent);
    std::vector<GameObject*> bones;
    for (int i = 0; i < kBoneCount; ++i) {
        const Bone& b = kBones[i];
        Transform* up =
            b.parent < 0 ? &root->transform() : &bones[static_cast<size_t>(b.parent)]->transform();
        GameObject* g = e.CreateGameObject(b.name, up);
        g->layer = root->layer;
        g->transform().setLocalPosition(b.localPosition);
        BodyPartModel(e, *g, SkinModel(skin), i, ModelCentre(b, skin.outfit, i));
        bones.push_back(g);
    }
    if (!CoversHead(skin.outfit)) AddHair(e, *bones[2], skin.hair);
    return root;
}

// Looks up "Character.Rookie" and so on first, and builds only on a miss, so repeated calls do not
// make duplicates. The result lines up with Skins(), index for index.
std::vector<GameObject*> CharacterTemplates(Engine& e) {
    std::vector<GameObject*> out;
    for (const Skin& s : Skins()) {
        GameObject* t = e.templates().Get("Character." + s.name);
        out.push_back(t ? t : BuildCharacter(e, s));
    }
    return out;
}

}  // namespace ty::content
