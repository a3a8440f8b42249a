#include "content/RainbowCatGun.h"

#include "content/CombatSounds.h"
#include "content/WeaponKit.h"
#include "game/weapons/NyanCat.h"
#include "game/weapons/NyanCatBullet.h"
#include "game/weapons/ProjectilePool.h"
#include "game/weapons/Weapon.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace ty::content {
namespace {

constexpr uint32_t kRainbow[] = {0xFF3B30, 0xFF9500, 0xFFE01A, 0x34C759, 0x2F8CFF, 0xAF52DE};
constexpr Color kFur = Color{0.62f, 0.64f, 0.68f, 1.0f};
constexpr Color kFurLight = Color{0.74f, 0.76f, 0.8f, 1.0f};
constexpr Color kInk = Color{0.1f, 0.1f, 0.12f, 1.0f};
constexpr Color kPink = Color{1.0f, 0.55f, 0.75f, 1.0f};

// Cats fly at about 25 m/s, far enough in one physics step to cross a thin bone: the
// sensing ball is wide so none is skipped.
constexpr float kCatMass = 0.2f;
constexpr float kCatSpeed = 25.0f;
constexpr float kCatReach = 0.3f;

// Stripes in rainbow order, top down, `height` each, `length` long behind `z`.
void RainbowStripes(Engine& e, Transform* parent, float width, float height, float top, float z,
                    float length) {
    for (size_t i = 0; i < std::size(kRainbow); ++i) {
        const float y = top - height * (static_cast<float>(i) + 0.5f);
        GameObject* s = weaponkit::Part(e, "Stripe", parent, {0, y, z - length * 0.5f},
                                        {width, height, length}, Color::FromHex(kRainbow[i]));
        s->GetComponent<MeshRenderer>()->material.emission = 0.6f;
        s->GetComponent<MeshRenderer>()->castShadows = false;
    }
}

// Glitter in every colour of the rainbow, shown where a cat struck.
GameObject* Sparkles(Engine& e, Transform* parent) {
    GameObject* holder = e.CreateGameObject("Sparkles", parent);
    GameObject* glitter = e.CreateGameObject("Glitter", &holder->transform());
    auto* ps = glitter->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->duration = 1.0f;
    ps->rateOverTime = 45.0f;
    ps->startLifetime = MinMax(0.5f, 0.9f);
    ps->startSpeed = MinMax(0.6f, 1.6f);
    ps->startSize = MinMax(0.06f, 0.12f);
    ps->shape = ParticleShape::Sphere;
    ps->shapeRadius = 0.25f;
    ps->gravityModifier = -0.05f;
    ps->maxParticles = 80;
    ps->endSizeMultiplier = 0.2f;
    std::vector<GradientKey> keys;
    for (size_t i = 0; i < std::size(kRainbow); ++i)
        keys.push_back({Color::FromHex(kRainbow[i]),
                        static_cast<float>(i) / static_cast<float>(std::size(kRainbow) - 1)});
    ps->colorOverLifetime = Gradient(std::move(keys));
    glitter->SetActive(false);
    return holder;
}

// A grey voxel cat looking down +Z with its rainbow streaming behind.
GameObject* BuildCat(Engine& e) {
    GameObject* root = e.templates().Create("Projectile.RainbowCat");
    root->tag = "Bullet";
    Transform* t = &root->transform();
    weaponkit::Part(e, "Body", t, {0, 0, 0}, {0.26f, 0.2f, 0.36f}, kFur);
    weaponkit::Part(e, "Head", t, {0, 0.05f, 0.24f}, {0.24f, 0.2f, 0.18f}, kFurLight);
    for (float side : {-1.0f, 1.0f}) {
        weaponkit::Part(e, "Ear", t, {side * 0.08f, 0.18f, 0.26f}, {0.06f, 0.07f, 0.05f}, kFur);
        weaponkit::Part(e, "Eye", t, {side * 0.055f, 0.08f, 0.335f}, {0.035f, 0.04f, 0.01f}, kInk);
        weaponkit::Part(e, "Cheek", t, {side * 0.09f, 0.02f, 0.335f}, {0.03f, 0.025f, 0.01f},
                        kPink);
        for (float z : {-0.12f, 0.12f})
            weaponkit::Part(e, "Paw", t, {side * 0.09f, -0.12f, z}, {0.05f, 0.06f, 0.05f}, kFur);
    }
    weaponkit::Part(e, "Tail", t, {0, 0.04f, -0.22f}, {0.05f, 0.05f, 0.1f}, kFur);
    RainbowStripes(e, t, 0.22f, 0.035f, 0.1f, -0.18f, 1.1f);

    auto* rb = root->AddComponent<Rigidbody>();
    rb->setMass(kCatMass);
    rb->setUseGravity(false);
    rb->setDrag(0.0f);
    rb->setConstraints(kFreezeRotation);
    // It senses what it flies through and bounces off nothing.
    auto* ball = root->AddComponent<SphereCollider>();
    ball->setRadius(kCatReach);
    ball->setIsTrigger(true);
    root->AddComponent<PooledProjectile>()->lifetime = 5.0f;
    auto* cat = root->AddComponent<NyanCatBullet>();
    cat->childObj = Ref<GameObject>(Sparkles(e, t));
    weaponkit::OnProjectileLayer(e, *root);
    return root;
}

}  // namespace

GameObject* RainbowCatGunTemplate(Engine& e) {
    if (GameObject* t = e.templates().Get("Weapon.RainbowCatGun")) return t;
    GameObject* root = e.templates().Create("Weapon.RainbowCatGun");
    auto* weapon = root->AddComponent<Weapon>();
    auto* beam = root->AddComponent<NyanCat>();
    Transform* t = &root->transform();
    weaponkit::Part(e, "Grip", t, {0, -0.09f, -0.05f}, {0.05f, 0.14f, 0.07f}, kInk);
    weaponkit::Part(e, "Body", t, {0, 0, 0.08f}, {0.12f, 0.12f, 0.3f}, kFur);
    // A cat's head rides on top, its ears up.
    weaponkit::Part(e, "Head", t, {0, 0.1f, 0.02f}, {0.12f, 0.09f, 0.1f}, kFurLight);
    for (float side : {-1.0f, 1.0f})
        weaponkit::Part(e, "Ear", t, {side * 0.04f, 0.16f, 0.02f}, {0.03f, 0.035f, 0.03f}, kFur);
    RainbowStripes(e, t, 0.1f, 0.015f, 0.045f, 0.37f, 0.14f);
    Transform* muzzle = weaponkit::Node(e, "Muzzle", t, {0, 0, 0.4f});
    weapon->spawnPoint = Ref<Transform>(muzzle);
    weapon->flash =
        Ref<ParticleSystem>(weaponkit::MuzzleFlash(e, muzzle, Color::FromHex(0xFF8AD8)));
    weapon->lHendIK = Ref<Transform>(weaponkit::Node(e, "LeftHandIK", t, {}));
    weapon->rHandIK = Ref<Transform>(weaponkit::Node(e, "RightHandIK", t, {}));
    weapon->isOneShoot = false;
    weapon->fireRate = 0.15f;
    weapon->shootForce = kCatMass * kCatSpeed;
    const LayerMask mask = e.layers().GetMask({"Default", "EnemyRagdoll", "Car", "Editor"});
    weapon->_LayerMask = mask;

    GameObject* cat = BuildCat(e);
    weapon->bulletTemplate = Ref<GameObject>(cat);
    auto* pool = root->AddComponent<ProjectilePool>();
    pool->projectileTemplate = Ref<GameObject>(cat);
    weapon->bulletPool = Ref<ProjectilePool>(pool);

    GameObject* beamObj = e.CreateGameObject("Beam", t);
    auto* line = beamObj->AddComponent<LineRenderer>();
    line->SetWidth(0.14f);
    line->startColor = Color::FromHex(0xFF5EC8);
    line->endColor = Color::FromHex(0x7DF9FF);
    line->setEnabled(false);
    // The beam's tune, looped while fire is held.
    auto* hum = AddCombatSource(e, *root, CombatSound::RainbowBeam, 0.5f);
    beam->_line = Ref<LineRenderer>(line);
    beam->spawnPoint = Ref<Transform>(muzzle);
    beam->_AudioSource = Ref<AudioSource>(hum);
    beam->_LayerMask = mask;
    weapon->_EventStartShoot.AddListener(beam, &NyanCat::StartBeam);
    weapon->_EventEndShoot.AddListener(beam, &NyanCat::StopBeam);
    return root;
}

WeaponController::WeaponTr RainbowCatGunPose() {
    // A pistol: the right hand on the grip, the left under the body.
    return {{0, -4, 0}, {0, 0, 0},  {0.02f, -0.09f, -0.05f}, {-0.04f, -0.06f, 0.12f},
            {0, 0, 90}, {0, 0, -90}};
}

}  // namespace ty::content
