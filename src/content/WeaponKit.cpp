#include "content/WeaponKit.h"

#include "content/GameLayers.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"

namespace ty::content::weaponkit {

GameObject* Part(Engine& e, const char* name, Transform* parent, Vector3 pos, Vector3 size,
                 Color c) {
    GameObject* g = e.CreateGameObject(name, parent);
    g->transform().setLocalPosition(pos);
    g->AddComponent<MeshFilter>(Primitives::Box(size, c));
    g->AddComponent<MeshRenderer>()->castShadows = true;
    return g;
}

Transform* Node(Engine& e, const char* name, Transform* parent, Vector3 pos) {
    GameObject* g = e.CreateGameObject(name, parent);
    g->transform().setLocalPosition(pos);
    return &g->transform();
}

ParticleSystem* MuzzleFlash(Engine& e, Transform* muzzle, Color c) {
    GameObject* g = e.CreateGameObject("Flash", muzzle);
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->playOnAwake = false;
    ps->duration = 0.08f;
    ps->rateOverTime = 150.0f;
    ps->startLifetime = MinMax(0.25f, 0.45f);
    ps->startSpeed = MinMax(2.0f, 4.0f);
    ps->startSize = MinMax(0.05f, 0.09f);
    ps->startColor = c;
    ps->shapeAngle = 30.0f;
    ps->maxParticles = 32;
    ps->endSizeMultiplier = 0.3f;
    return ps;
}

// The shot's colliders are all on its root.
void OnProjectileLayer(Engine& e, GameObject& shot) { shot.layer = GameLayer(e, "Projectile"); }

}  // namespace ty::content::weaponkit
