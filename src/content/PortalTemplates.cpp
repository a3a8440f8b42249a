#include "content/PortalTemplates.h"

#include <string>

#include "game/weapons/Portal.h"
#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace ty::content {
namespace {

// The doorway: taller than the character, a little narrower than tall.
constexpr Vector3 kOpening{1.3f, 2.0f, 1.0f};

// The trigger reaches 0.8 m out of the face and 0.3 m behind it. An object sent in at
// depth d comes out at 1 - d, so whatever enters 0.2..0.8 m out lands inside the other
// portal's volume, where its arrival is recognised instead of sending it back.
constexpr float kFront = 0.8f, kBack = 0.3f;

void Glow(GameObject* g, std::shared_ptr<Mesh> mesh, Color c, float emission) {
    g->AddComponent<MeshFilter>(std::move(mesh));
    auto* mr = g->AddComponent<MeshRenderer>(c);
    mr->material.emission = emission;
    mr->castShadows = false;
}

}  // namespace

GameObject* PortalTemplate(Engine& e, int id) {
    const std::string name = "Portal." + std::to_string(id);
    if (GameObject* t = e.templates().Get(name)) return t;
    GameObject* root = e.templates().Create(name);
    auto* portal = root->AddComponent<Portal>();
    portal->id = id;
    auto* box = root->AddComponent<BoxCollider>();
    box->setIsTrigger(true);
    box->setCenter({0, 0, (kFront - kBack) * 0.5f});
    box->setSize({kOpening.x, kOpening.y, kFront + kBack});

    const Color rim = Color::FromHex(id == 1 ? 0x2E86FF : 0xFF6410);
    const Color core = Color::FromHex(id == 1 ? 0x9FD0FF : 0xFFC080);
    // The primitives lie around Y: a quarter turn stands them in the portal's face, and the
    // scale (taken before the turn) stretches them into an upright oval.
    GameObject* ring = e.CreateGameObject("Ring", &root->transform());
    ring->transform().setLocalRotation(Quaternion::Euler(90, 0, 0));
    ring->transform().setLocalScale({kOpening.x, 1.0f, kOpening.y});
    Glow(ring, Primitives::Torus(Color::white(), 0.09f), rim, 0.8f);
    GameObject* inner = e.CreateGameObject("InnerRing", &ring->transform());
    inner->transform().setLocalScale({0.82f, 1.0f, 0.82f});
    Glow(inner, Primitives::Torus(Color::white(), 0.04f), core, 0.9f);
    GameObject* disc = e.CreateGameObject("Disc", &ring->transform());
    disc->transform().setLocalScale({0.98f, 0.01f, 0.98f});
    Color veil = rim;
    veil.a = 0.45f;
    Glow(disc, Primitives::Cylinder(Color::white()), veil, 0.6f);
    return root;
}

}  // namespace ty::content
