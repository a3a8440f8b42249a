#include "content/Weapons.h"

#include <string>

#include "content/CombatSounds.h"
#include "content/DuckWeapons.h"
#include "content/GameLayers.h"
#include "content/PortalTemplates.h"
#include "content/RainbowCatGun.h"
#include "content/VoxelKit.h"
#include "content/WeaponKit.h"
#include "game/editor/Spawner.h"
#include "game/player/PlayerController.h"
#include "game/weapons/Balloon.h"
#include "game/weapons/BalloonGun.h"
#include "game/weapons/BoxingGlove.h"
#include "game/weapons/BoxingGloveTrigger.h"
#include "game/weapons/GuitarGun.h"
#include "game/weapons/PlungerBullet.h"
#include "game/weapons/PortalGun.h"
#include "game/weapons/ProjectilePool.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponSelector.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/Rig.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"

namespace ty::content {
namespace {

using weaponkit::MuzzleFlash;
using weaponkit::Node;
using weaponkit::OnProjectileLayer;
using weaponkit::Part;

GameObject* BuildGuitarGun(Engine& e) {
    GameObject* root = e.templates().Create("Weapon.GuitarGun");
    auto* weapon = root->AddComponent<Weapon>();
    auto* guitar = root->AddComponent<GuitarGun>();
    Transform* t = &root->transform();
    t->setLocalScale({1.3f, 1.3f, 1.3f});
    // Held like a rifle: the body at the hip, the neck pointing where the camera looks.
    Part(e, "Body", t, {0, 0, 0}, {0.28f, 0.07f, 0.3f}, Color::FromHex(0xC0392B));
    Part(e, "Pickguard", t, {0.06f, 0.04f, 0.02f}, {0.1f, 0.01f, 0.14f}, Color::FromHex(0xF5F5F5));
    Part(e, "Neck", t, {0, 0.01f, 0.36f}, {0.05f, 0.035f, 0.44f}, Color::FromHex(0x8E5A2B));
    Part(e, "Head", t, {0, 0.01f, 0.62f}, {0.08f, 0.04f, 0.1f}, Color::FromHex(0x2D2D2D));
    Transform* muzzle = Node(e, "Muzzle", t, {0, 0.01f, 0.69f});
    weapon->spawnPoint = Ref<Transform>(muzzle);
    weapon->flash = Ref<ParticleSystem>(MuzzleFlash(e, muzzle, Color::FromHex(0xF5D142)));
    weapon->shootClip = CombatClip(e, CombatSound::GuitarStrum);
    weapon->lHendIK = Ref<Transform>(Node(e, "LeftHandIK", t, {}));
    weapon->rHandIK = Ref<Transform>(Node(e, "RightHandIK", t, {}));
    weapon->isOneShoot = true;
    weapon->fireRate = 0.35f;
    // Characters' own layers are left out: the strum never stops at the holder.
    const LayerMask mask = e.layers().GetMask({"Default", "EnemyRagdoll", "Car", "Editor"});
    weapon->_LayerMask = mask;
    guitar->_LayerMask = mask;
    weapon->_EventStartShoot.AddListener(guitar, &GuitarGun::Shoot);
    return root;
}

// A stubby blaster: a white body, a glowing barrel in both portals' colours.
GameObject* BuildPortalGun(Engine& e) {
    GameObject* root = e.templates().Create("Weapon.PortalGun");
    auto* weapon = root->AddComponent<Weapon>();
    auto* gun = root->AddComponent<PortalGun>();
    Transform* t = &root->transform();
    Part(e, "Body", t, {0, 0, 0.05f}, {0.12f, 0.14f, 0.3f}, Color::FromHex(0xECF0F1));
    Part(e, "Grip", t, {0, -0.1f, -0.02f}, {0.07f, 0.14f, 0.08f}, Color::FromHex(0x34495E));
    GameObject* blue =
        Part(e, "BarrelBlue", t, {0, 0, 0.25f}, {0.09f, 0.09f, 0.1f}, Color::FromHex(0x2E86FF));
    GameObject* orange =
        Part(e, "BarrelOrange", t, {0, 0, 0.34f}, {0.07f, 0.07f, 0.08f}, Color::FromHex(0xFF8A1E));
    for (GameObject* g : {blue, orange}) g->GetComponent<MeshRenderer>()->material.emission = 0.7f;
    Transform* muzzle = Node(e, "Muzzle", t, {0, 0, 0.4f});
    weapon->spawnPoint = Ref<Transform>(muzzle);
    weapon->flash = Ref<ParticleSystem>(MuzzleFlash(e, muzzle, Color::FromHex(0x9FD0FF)));
    weapon->shootClip = CombatClip(e, CombatSound::PortalShot);
    weapon->lHendIK = Ref<Transform>(Node(e, "LeftHandIK", t, {}));
    weapon->rHandIK = Ref<Transform>(Node(e, "RightHandIK", t, {}));
    weapon->isOneShoot = true;
    weapon->fireRate = 0.3f;
    // Portals go on the map and what is placed in it, never on a character.
    const LayerMask mask = e.layers().GetMask({"Default", "Car", "Editor"});
    weapon->_LayerMask = mask;
    gun->_LayerMask = mask;
    gun->portal1Template = Ref<GameObject>(PortalTemplate(e, 1));
    gun->portal2Template = Ref<GameObject>(PortalTemplate(e, 2));
    weapon->_EventStartShoot.AddListener(gun, &PortalGun::Shoot);
    return root;
}

// Shots fly through their shooter and everything else that is no target: the
// character's own body, triggers and the editor's camera.
void ProjectileLayerRules(Engine& e) {
    const int shots = GameLayer(e, "Projectile");
    PhysicsWorld& world = PhysicsWorld::Get(e);
    for (const char* other : {"Ragdoll", "Character", "Trigger", "Spawner", "EditorCamera"})
        world.SetLayerCollision(shots, GameLayer(e, other), false);
}

// A rubber cup on a wooden stick; the cup's rim is the object's origin, the
// stick trails behind it.
GameObject* BuildPlungerBullet(Engine& e) {
    GameObject* root = e.templates().Create("Projectile.Plunger");
    Transform* t = &root->transform();
    Part(e, "Stick", t, {0, 0, -0.3f}, {0.04f, 0.04f, 0.4f}, Color::FromHex(0x8E5A2B));
    Part(e, "Cup", t, {0, 0, -0.05f}, {0.16f, 0.16f, 0.1f}, Color::FromHex(0xC0392B));
    auto* rb = root->AddComponent<Rigidbody>();
    rb->setMass(0.4f);
    auto* col = root->AddComponent<CapsuleCollider>();
    col->setDirection(2);
    col->setRadius(0.08f);
    col->setHeight(0.5f);
    col->setCenter({0, 0, -0.25f});
    root->AddComponent<PooledProjectile>()->lifetime = 5.0f;
    root->AddComponent<PlungerBullet>();
    OnProjectileLayer(e, *root);
    return root;
}

GameObject* BuildPlungerGun(Engine& e) {
    GameObject* root = e.templates().Create("Weapon.PlungerGun");
    auto* weapon = root->AddComponent<Weapon>();
    Transform* t = &root->transform();
    Part(e, "Grip", t, {0, -0.08f, -0.05f}, {0.05f, 0.14f, 0.07f}, Color::FromHex(0x2D2D2D));
    Part(e, "Barrel", t, {0, 0, 0.15f}, {0.09f, 0.09f, 0.45f}, Color::FromHex(0x27AE60));
    Transform* muzzle = Node(e, "Muzzle", t, {0, 0, 0.45f});
    // The plunger waiting in the barrel, gone while it is in flight.
    GameObject* loaded = e.CreateGameObject("Loaded", muzzle);
    Part(e, "Cup", &loaded->transform(), {0, 0, 0.03f}, {0.16f, 0.16f, 0.1f},
         Color::FromHex(0xC0392B));
    weapon->hideGO = Ref<GameObject>(loaded);
    weapon->spawnPoint = Ref<Transform>(muzzle);
    weapon->flash = Ref<ParticleSystem>(MuzzleFlash(e, muzzle, Color::FromHex(0xF5F5F5)));
    weapon->shootClip = CombatClip(e, CombatSound::PlungerShot);
    weapon->lHendIK = Ref<Transform>(Node(e, "LeftHandIK", t, {}));
    weapon->rHandIK = Ref<Transform>(Node(e, "RightHandIK", t, {}));
    weapon->isOneShoot = true;
    weapon->fireRate = 0.4f;
    weapon->shootForce = 0.4f * 35.0f;  // about 35 m/s
    weapon->_LayerMask = e.layers().GetMask({"Default", "EnemyRagdoll", "Car", "Editor"});
    GameObject* bullet = BuildPlungerBullet(e);
    weapon->bulletTemplate = Ref<GameObject>(bullet);
    auto* pool = root->AddComponent<ProjectilePool>();
    pool->projectileTemplate = Ref<GameObject>(bullet);
    weapon->bulletPool = Ref<ProjectilePool>(pool);
    return root;
}

// The balloon floats above its origin, where the string is tied to what it holds.
GameObject* BuildBalloon(Engine& e) {
    GameObject* root = e.templates().Create("Projectile.Balloon");
    Transform* t = &root->transform();
    GameObject* skin = e.CreateGameObject("Skin", t);
    skin->transform().setLocalPosition({0, 1.0f, 0});
    skin->transform().setLocalScale({0.55f, 0.65f, 0.55f});
    skin->AddComponent<MeshFilter>(Primitives::Sphere(Color::white()));
    auto* skinRenderer = skin->AddComponent<MeshRenderer>();
    skinRenderer->castShadows = true;
    Transform* knot = Node(e, "Knot", t, {0, 0.66f, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->setMass(1.5f);
    rb->setDrag(2.0f);
    rb->setAngularDrag(2.0f);
    rb->setCenterOfMass({0, 1.0f, 0});
    auto* col = root->AddComponent<SphereCollider>();
    col->setRadius(0.3f);
    col->setCenter({0, 1.0f, 0});
    auto* spring = root->AddComponent<SpringJoint>();
    spring->anchor = knot->localPosition();
    spring->spring = 400.0f;
    spring->damper = 10.0f;
    spring->maxDistance = 1.0f;
    spring->setEnabled(false);
    auto* line = root->AddComponent<LineRenderer>();
    line->SetWidth(0.015f);
    line->SetColor(Color::FromHex(0xF5F5F5));
    line->setEnabled(false);
    auto* b = root->AddComponent<Balloon>();
    b->_Renderer = Ref<MeshRenderer>(skinRenderer);
    b->rb = Ref<Rigidbody>(rb);
    b->buoyancyForce = 25.0f;
    b->_SpringJoint = Ref<SpringJoint>(spring);
    b->_Line = Ref<LineRenderer>(line);
    b->starpPoint = Ref<Transform>(knot);
    root->AddComponent<PooledProjectile>()->lifetime = Balloon::kFreeSeconds;
    OnProjectileLayer(e, *root);
    return root;
}

GameObject* BuildBalloonGun(Engine& e) {
    GameObject* root = e.templates().Create("Weapon.BalloonGun");
    auto* weapon = root->AddComponent<Weapon>();
    auto* gun = root->AddComponent<BalloonGun>();
    Transform* t = &root->transform();
    Part(e, "Grip", t, {0, -0.08f, -0.05f}, {0.05f, 0.14f, 0.07f}, Color::FromHex(0x2D2D2D));
    Part(e, "Tank", t, {0, 0, 0.1f}, {0.12f, 0.12f, 0.3f}, Color::FromHex(0x2E86C1));
    Part(e, "Nozzle", t, {0, 0.02f, 0.3f}, {0.04f, 0.04f, 0.1f}, Color::FromHex(0xBDC3C7));
    Transform* muzzle = Node(e, "Muzzle", t, {0, 0.02f, 0.36f});
    // The next balloon, blown up on the nozzle in the colour it will have.
    GameObject* shown = e.CreateGameObject("NextBalloon", muzzle);
    shown->transform().setLocalPosition({0, 0.1f, 0.02f});
    shown->transform().setLocalScale({0.16f, 0.2f, 0.16f});
    shown->AddComponent<MeshFilter>(Primitives::Sphere(Color::white()));
    gun->_currentBallon = Ref<MeshRenderer>(shown->AddComponent<MeshRenderer>());
    gun->_Materials = {Color::FromHex(0xE74C3C), Color::FromHex(0xF1C40F),
                       Color::FromHex(0x3498DB), Color::FromHex(0x2ECC71),
                       Color::FromHex(0x9B59B6), Color::FromHex(0xE67E22)};
    weapon->spawnPoint = Ref<Transform>(muzzle);
    weapon->shootClip = CombatClip(e, CombatSound::BalloonInflate);
    weapon->lHendIK = Ref<Transform>(Node(e, "LeftHandIK", t, {}));
    weapon->rHandIK = Ref<Transform>(Node(e, "RightHandIK", t, {}));
    weapon->isOneShoot = true;
    weapon->fireRate = 0.3f;
    const LayerMask mask = e.layers().GetMask({"Default", "EnemyRagdoll", "Car", "Editor"});
    weapon->_LayerMask = mask;
    gun->_LayerMask = mask;
    auto* pool = root->AddComponent<ProjectilePool>();
    pool->projectileTemplate = Ref<GameObject>(BuildBalloon(e));
    gun->balloonTemplate = Ref<ProjectilePool>(pool);
    weapon->_EventStartShoot.AddListener(gun, &BalloonGun::Shoot);
    return root;
}

// One per weapon id, in the grip node's frame (on the chest, in front of it).
const WeaponController::WeaponTr kPoses[kWeaponCount] = {
    // Guitar gun: the right hand strums the body, the left holds the neck.
    {{0, -8, 0}, {0, 0, 0}, {0.06f, 0.0f, -0.02f}, {-0.08f, 0.0f, 0.12f}, {0, 0, 90}, {0, 0, -90}},
    // Portal gun: the right hand on the grip, the left under the barrel.
    {{0, -4, 0},
     {0, 0, 0.1f},
     {0.0f, -0.12f, -0.02f},
     {-0.02f, -0.06f, 0.22f},
     {0, 0, 90},
     {0, 0, -90}},
    // Plunger gun and balloon gun: pistols, the right hand on the grip, the left under the barrel.
    {{0, -4, 0},
     {0, 0, 0},
     {0.02f, -0.08f, -0.05f},
     {-0.04f, -0.06f, 0.15f},
     {0, 0, 90},
     {0, 0, -90}},
    {{0, -4, 0},
     {0, 0, 0},
     {0.02f, -0.08f, -0.05f},
     {-0.04f, -0.06f, 0.1f},
     {0, 0, 90},
     {0, 0, -90}},
    // Both duck launchers: the right hand on the grip, the left under the tube.
    {{0, -4, 0},
     {0, 0, 0},
     {0.02f, -0.09f, -0.05f},
     {-0.03f, -0.08f, 0.16f},
     {0, 0, 90},
     {0, 0, -90}},
    {{0, -4, 0},
     {0, 0, 0},
     {0.02f, -0.09f, -0.05f},
     {-0.03f, -0.08f, 0.16f},
     {0, 0, 90},
     {0, 0, -90}},
};

constexpr Vector3 kWeaponView{0.7f, 0.3f, -1.5f};

}  // namespace

std::vector<GameObject*> WeaponTemplates(Engine& e) {
    ProjectileLayerRules(e);
    auto get = [&e](const char* name, GameObject* (*build)(Engine&)) {
        GameObject* t = e.templates().Get(name);
        return t ? t : build(e);
    };
    std::vector<GameObject*> list = {get("Weapon.GuitarGun", BuildGuitarGun),
                                     get("Weapon.PortalGun", BuildPortalGun),
                                     get("Weapon.PlungerGun", BuildPlungerGun),
                                     get("Weapon.BalloonGun", BuildBalloonGun),
                                     get("Weapon.DuckGun", DuckGunTemplate),
                                     get("Weapon.ExplodingDuckGun", ExplodingDuckGunTemplate)};
    list.resize(kWeaponCount);
    list[kRainbowCatGunId] = RainbowCatGunTemplate(e);
    return list;
}

void AddWeaponTemplates(Engine& e, Spawner& spawner) {
    for (GameObject* t : WeaponTemplates(e)) spawner.weaponTemplates.push_back(Ref<GameObject>(t));
}

void AddWeaponHolder(Engine& e, GameObject& root) {
    Transform& r = root.transform();
    Transform* chest = r.FindDeep("Chest");
    Transform* camera = r.FindDeep("PlayerCamera");
    auto* pc = root.GetComponent<PlayerController>();
    TY_ASSERT(chest && camera && pc,
              "AddWeaponHolder needs a built character (Chest, PlayerCamera)");

    // The weapon view looks over the right shoulder, far enough back to see the weapon
    // and the hands on it.
    if (Transform* view = r.FindDeep("fpsShoot")) view->setLocalPosition(kWeaponView);

    auto* holder = root.AddComponent<WeaponController>();
    pc->_WeaponController = Ref<WeaponController>(holder);
    holder->weaponPose = Ref<Transform>(Node(e, "WeaponPose", chest, {0.18f, 0.12f, 0.2f}));
    holder->_WeaponTr.assign(std::begin(kPoses), std::end(kPoses));
    holder->_WeaponTr[kRainbowCatGunId] = RainbowCatGunPose();

    auto* rig = root.AddComponent<RigLayers>();
    holder->AimRigBuilder = Ref<RigLayers>(rig);
    const int aim = rig->AddLayer("Aim", 1.0f, false);
    const int grip = rig->AddLayer("Grip", 1.0f, false);
    TY_ASSERT(aim == WeaponController::kAimLayer && grip == WeaponController::kGripLayer,
              "the rig's layers must be aim then grip");

    // The chest turns to a point far down the camera's centre line.
    auto* aimC = root.AddComponent<AimConstraint>();
    aimC->bone = Ref<Transform>(chest);
    aimC->target = Ref<Transform>(Node(e, "AimTarget", camera, {0, 0, 30}));
    rig->AddConstraint(aim, aimC);

    auto arm = [&](const char* upper, const char* lower, const char* hand, float side) {
        Transform* up = r.FindDeep(upper);
        Transform* low = r.FindDeep(lower);
        TY_ASSERT(up && low, "AddWeaponHolder needs both arms");
        auto* ik = root.AddComponent<TwoBoneIK>();
        ik->root = Ref<Transform>(up);
        ik->mid = Ref<Transform>(low);
        ik->tip = Ref<Transform>(Node(e, hand, low, {0, -0.27f, 0}));
        // Elbows out and a little down.
        ik->hint = Ref<Transform>(Node(e, "ElbowHint", chest, {side * 0.6f, -0.1f, -0.1f}));
        ik->matchTargetRotation = false;
        ik->setEnabled(false);
        rig->AddConstraint(grip, ik);
        return ik;
    };
    holder->lHend = Ref<TwoBoneIK>(arm("UpperArm.L", "LowerArm.L", "Hand.L", -1.0f));
    holder->rHand = Ref<TwoBoneIK>(arm("UpperArm.R", "LowerArm.R", "Hand.R", 1.0f));
}

GameObject* WeaponPickupTemplate(Engine& e, int id) {
    const std::string name = "WeaponPickup." + std::to_string(id);
    if (GameObject* t = e.templates().Get(name)) return t;
    GameObject* root = e.templates().Create(name);
    auto* box = root->AddComponent<BoxCollider>();
    box->setIsTrigger(true);
    box->setCenter({0, 0.8f, 0});
    box->setSize({1.2f, 1.6f, 1.2f});
    auto* sel = root->AddComponent<WeaponSelector>();
    sel->id = id;
    static const char* const kNames[kWeaponCount] = {
        "Guitar Gun", "Portal Gun", "Plunger Gun", "Balloon Gun", "Duck Gun", "Exploding Duck Gun"};
    const char* known = id >= 0 && id < kWeaponCount ? kNames[id] : nullptr;
    if (id == kRainbowCatGunId) known = kRainbowCatName;
    sel->_name = known ? known : "Weapon " + std::to_string(id);
    // A pad thin enough to walk onto, solid so the editor's view ray can pick it up.
    Part(e, "Pad", &root->transform(), {0, 0.02f, 0}, {1.0f, 0.04f, 1.0f}, Color::FromHex(0xF5D142))
        ->AddComponent<BoxCollider>()
        ->setSize({1.0f, 0.04f, 1.0f});
    GameObject* weapon =
        id >= 0 && id < kWeaponCount ? WeaponTemplates(e)[static_cast<size_t>(id)] : nullptr;
    if (weapon) {
        GameObject* model = e.Instantiate(*weapon, &root->transform());
        model->transform().setLocalPosition({0, 0.9f, -0.3f});
        // Only the look: the copy on the pad does not fire.
        if (auto* w = model->GetComponent<Weapon>()) w->setEnabled(false);
    }
    return root;
}

GameObject* BoxingGloveTemplate(Engine& e) {
    if (GameObject* t = e.templates().Get("BoxingGlove")) return t;
    GameObject* root = e.templates().Create("BoxingGlove");
    Transform* t = &root->transform();
    GameObject* post = SolidBox(e, *root, "Post", {0, 0.6f, -0.25f}, {0.3f, 1.2f, 0.3f});
    VoxelLook(e, *post, "models/glovepost", 0, 0.05f, {0, -0.6f, 0});

    // The glove rides out on its spring arm and back.
    GameObject* arm = e.CreateGameObject("Arm", t);
    arm->transform().setLocalPosition({0, 0.9f, 0});
    Part(e, "Spring", &arm->transform(), {0, 0, -0.05f}, {0.08f, 0.08f, 0.35f},
         Color::FromHex(0xBDC3C7));
    Part(e, "Glove", &arm->transform(), {0, 0, 0.2f}, {0.32f, 0.32f, 0.3f},
         Color::FromHex(0xE74C3C));
    auto* anim = root->AddComponent<AnimationPlayer>();
    AnimationClip idle("Idle", 1.0f, true);
    idle.AddPositionKey("Arm", 0.0f, {0, 0.9f, 0});
    AnimationClip punch("Punch", 0.6f, false);
    punch.AddPositionKey("Arm", 0.0f, {0, 0.9f, 0});
    punch.AddPositionKey("Arm", 0.08f, {0, 0.9f, 0.9f});
    punch.AddPositionKey("Arm", 0.6f, {0, 0.9f, 0});
    punch.AddEvent(0.08f, "Whack");
    punch.AddEvent(0.6f, "PlayIdle");
    anim->AddState("Idle", std::move(idle));
    anim->AddState("Punch", std::move(punch));
    auto* glove = root->AddComponent<BoxingGlove>();
    glove->animator = Ref<AnimationPlayer>(anim);
    anim->AddEventHandler("PlayIdle", glove, &BoxingGlove::PlayIdle);
    anim->AddEventHandler("Whack", AddCombatSource(e, *root, CombatSound::GloveWhack),
                          &AudioSource::Play);

    GameObject* zone = e.CreateGameObject("PunchZone", t);
    // As the traps' volumes: on a layer a standing enemy's bones meet.
    zone->layer = GameLayer(e, "Trigger");
    auto* box = zone->AddComponent<BoxCollider>();
    box->setIsTrigger(true);
    box->setCenter({0, 0.9f, 0.75f});
    box->setSize({0.9f, 1.6f, 1.0f});
    auto* trig = zone->AddComponent<BoxingGloveTrigger>();
    trig->_Glove = Ref<BoxingGlove>(glove);
    Transform* dir = Node(e, "PunchDirection", t, {0, 0.9f, 0});
    dir->setLocalRotation(Quaternion::Euler(-25, 0, 0));  // forward and a little up
    trig->vectorToMove = Ref<Transform>(dir);
    trig->power = 22.0f;
    return root;
}

}  // namespace ty::content
