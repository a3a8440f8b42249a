#include "content/DuckWeapons.h"

#include "content/CombatSounds.h"
#include "content/GameLayers.h"
#include "content/WeaponKit.h"
#include "game/weapons/DuckBullet.h"
#include "game/weapons/DuckChildBullet.h"
#include "game/weapons/DuckExplosion.h"
#include "game/weapons/ProjectilePool.h"
#include "game/weapons/Weapon.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace ty::content {
namespace {

using weaponkit::MuzzleFlash;
using weaponkit::Node;
using weaponkit::Part;

const Color kDuckYellow = Color::FromHex(0xFFD21F), kBeak = Color::FromHex(0xFF8A1E);
const Color kEye = Color::FromHex(0x1B1B1B), kBombBlack = Color::FromHex(0x2B2B2B);
const Color kLightRed = Color::FromHex(0xFF2A2A);

// The bomb's beep.

// A rubber duck facing +z, sitting on its origin, `s` metres long.
GameObject* Duck(Engine& e, Transform* parent, float s) {
    GameObject* duck = e.CreateGameObject("Duck", parent);
    Transform* t = &duck->transform();
    Part(e, "Body", t, {0, 0.3f * s, -0.05f * s}, {0.75f * s, 0.55f * s, s}, kDuckYellow);
    Part(e, "Tail", t, {0, 0.55f * s, -0.5f * s}, {0.35f * s, 0.25f * s, 0.2f * s}, kDuckYellow);
    Part(e, "Head", t, {0, 0.8f * s, 0.28f * s}, {0.5f * s, 0.5f * s, 0.5f * s}, kDuckYellow);
    Part(e, "Beak", t, {0, 0.72f * s, 0.62f * s}, {0.32f * s, 0.12f * s, 0.26f * s}, kBeak);
    for (float side : {-1.0f, 1.0f})
        Part(e, "Eye", t, {side * 0.26f * s, 0.9f * s, 0.42f * s}, {0.04f * s, 0.1f * s, 0.1f * s},
             kEye);
    return duck;
}

// The bomb strapped on an exploding duck's back (`s` as the duck's), its red light on.
void BombOnBack(Engine& e, GameObject* duck, float s) {
    Transform* t = &duck->transform();
    Part(e, "Bomb", t, {0, 0.68f * s, -0.15f * s}, {0.4f * s, 0.3f * s, 0.4f * s}, kBombBlack);
    Part(e, "Light", t, {0, 0.87f * s, -0.15f * s}, {0.12f * s, 0.08f * s, 0.12f * s}, kLightRed)
        ->GetComponent<MeshRenderer>()
        ->material.emission = 0.8f;
}

ParticleSystem* Burst(Engine& e, GameObject* root, const char* name, Color c, MinMax speed,
                      MinMax size, MinMax life, int count) {
    GameObject* g = e.CreateGameObject(name, &root->transform());
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->playOnAwake = false;
    ps->duration = 0.1f;
    ps->rateOverTime = static_cast<float>(count) / ps->duration;
    ps->maxParticles = count;
    ps->startLifetime = life;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->startColor = c;
    ps->shape = ParticleShape::Sphere;
    ps->shapeRadius = 0.3f;
    ps->drag = 1.5f;
    return ps;
}

// A fireball, a puff of smoke, a shower of yellow feathers and the bang, only when
// the blast goes off.
GameObject* ExplosionTemplate(Engine& e) {
    GameObject* root = e.templates().Create("Projectile.DuckExplosion");
    auto* blast = root->AddComponent<DuckExplosion>();
    blast->force = 14.0f;
    ParticleSystem* fire = Burst(e, root, "Fire", Color::white(), MinMax(4.0f, 9.0f),
                                 MinMax(0.6f, 1.2f), MinMax(0.35f, 0.8f), 90);
    fire->endSizeMultiplier = 0.4f;
    fire->colorOverLifetime = Gradient({{Color::FromHex(0xFFF7C2), 0.0f},
                                        {Color::FromHex(0xFFB23A), 0.25f},
                                        {Color::FromHex(0xF0541E), 0.55f},
                                        {Color(0.3f, 0.3f, 0.3f, 0.0f), 1.0f}});
    ParticleSystem* smoke = Burst(e, root, "Smoke", Color(0.5f, 0.5f, 0.5f, 0.45f),
                                  MinMax(1.5f, 3.0f), MinMax(0.6f, 1.0f), MinMax(0.8f, 1.3f), 15);
    smoke->endSizeMultiplier = 2.0f;
    smoke->gravityModifier = -0.1f;
    ParticleSystem* feathers = Burst(e, root, "Feathers", kDuckYellow, MinMax(3.0f, 7.0f),
                                     MinMax(0.08f, 0.14f), MinMax(1.0f, 1.4f), 30);
    feathers->gravityModifier = 0.3f;
    for (ParticleSystem* ps : {fire, smoke, feathers})
        blast->_EventBlast.AddListener(ps, &ParticleSystem::Play);
    auto* bang = AddCombatSource(e, *root, CombatSound::BombExplosion);
    bang->minDistance = 6.0f;
    blast->_AudioSource = Ref<AudioSource>(bang);
    return root;
}

// The bomb left by an exploding duck: a black box whose red light blinks on top,
// standing on its origin.
GameObject* BombTemplate(Engine& e) {
    GameObject* root = e.templates().Create("Projectile.DuckBomb");
    Transform* t = &root->transform();
    Part(e, "Casing", t, {0, 0.1f, 0}, {0.26f, 0.2f, 0.26f}, kBombBlack);
    Part(e, "Band", t, {0, 0.1f, 0}, {0.28f, 0.05f, 0.28f}, kDuckYellow);
    GameObject* light = Part(e, "Light", t, {0, 0.24f, 0}, {0.1f, 0.08f, 0.1f}, kLightRed);
    light->GetComponent<MeshRenderer>()->material.emission = 1.0f;
    light->SetActive(false);
    auto* beep = AddCombatSource(e, *root, CombatSound::BombBeep);
    beep->minDistance = 4.0f;
    auto* bomb = root->AddComponent<DuckChildBullet>();
    bomb->light = Ref<GameObject>(light);
    bomb->_AudioSource = Ref<AudioSource>(beep);
    bomb->duckExplosion = Ref<GameObject>(ExplosionTemplate(e));
    return root;
}

constexpr float kDuckSize = 0.32f;

GameObject* DuckProjectile(Engine& e, bool exploding) {
    GameObject* root =
        e.templates().Create(exploding ? "Projectile.ExplodingDuck" : "Projectile.Duck");
    GameObject* duck = Duck(e, &root->transform(), kDuckSize);
    duck->transform().setLocalPosition({0, -0.5f * kDuckSize, 0});
    if (exploding) BombOnBack(e, duck, kDuckSize);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->setMass(0.5f);
    auto* col = root->AddComponent<BoxCollider>();
    col->setSize({0.75f * kDuckSize, 0.9f * kDuckSize, kDuckSize});
    col->setCenter({0, -0.05f * kDuckSize, 0});
    root->AddComponent<PooledProjectile>()->lifetime = DuckBullet::kLifetime;
    auto* bullet = root->AddComponent<DuckBullet>();
    bullet->isExp = exploding;
    if (exploding) bullet->duckChild = Ref<GameObject>(BombTemplate(e));
    root->layer = GameLayer(e, "Projectile");
    return root;
}

// A stubby launcher tube with the next duck sitting in its mouth.
GameObject* DuckGun(Engine& e, bool exploding) {
    GameObject* root =
        e.templates().Create(exploding ? "Weapon.ExplodingDuckGun" : "Weapon.DuckGun");
    auto* weapon = root->AddComponent<Weapon>();
    Transform* t = &root->transform();
    const Color tube = exploding ? Color::FromHex(0xC0392B) : Color::FromHex(0x2E86C1);
    Part(e, "Grip", t, {0, -0.09f, -0.05f}, {0.05f, 0.14f, 0.07f}, Color::FromHex(0x2D2D2D));
    Part(e, "Tube", t, {0, 0, 0.12f}, {0.14f, 0.14f, 0.42f}, tube);
    Part(e, "Rim", t, {0, 0, 0.34f}, {0.17f, 0.17f, 0.04f}, Color::FromHex(0xECF0F1));
    if (exploding)
        for (float z : {0.02f, 0.2f})
            Part(e, "Stripe", t, {0, 0, z}, {0.145f, 0.145f, 0.04f}, Color::FromHex(0xF5D142));
    Transform* muzzle = Node(e, "Muzzle", t, {0, 0, 0.38f});
    GameObject* loaded = Duck(e, muzzle, 0.2f);
    loaded->transform().setLocalPosition({0, 0.02f, 0.02f});
    if (exploding) BombOnBack(e, loaded, 0.2f);
    weapon->hideGO = Ref<GameObject>(loaded);
    weapon->spawnPoint = Ref<Transform>(muzzle);
    weapon->flash = Ref<ParticleSystem>(MuzzleFlash(e, muzzle, kDuckYellow));
    weapon->shootClip = CombatClip(e, CombatSound::DuckQuack);
    weapon->lHendIK = Ref<Transform>(Node(e, "LeftHandIK", t, {}));
    weapon->rHandIK = Ref<Transform>(Node(e, "RightHandIK", t, {}));
    weapon->isOneShoot = true;
    weapon->fireRate = 0.5f;
    weapon->shootForce = 0.5f * 28.0f;  // about 28 m/s
    weapon->_LayerMask = e.layers().GetMask({"Default", "EnemyRagdoll", "Car", "Editor"});
    GameObject* bullet = DuckProjectile(e, exploding);
    weapon->bulletTemplate = Ref<GameObject>(bullet);
    auto* pool = root->AddComponent<ProjectilePool>();
    pool->projectileTemplate = Ref<GameObject>(bullet);
    weapon->bulletPool = Ref<ProjectilePool>(pool);
    return root;
}

}  // namespace

GameObject* DuckGunTemplate(Engine& e) { return DuckGun(e, false); }
GameObject* ExplodingDuckGunTemplate(Engine& e) { return DuckGun(e, true); }

}  // namespace ty::content
