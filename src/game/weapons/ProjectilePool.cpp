#include "game/weapons/ProjectilePool.h"

#include <algorithm>

#include "platform/physics/Rigidbody.h"

namespace ty {

void PooledProjectile::Update() {
    age += time().deltaTime;
    if (age >= lifetime) Release();
}

void PooledProjectile::Release() {
    if (ProjectilePool* p = pool.get())
        p->Return(gameObject());
    else
        engine().Destroy(&gameObject());
}

void ProjectilePool::VisitRefs(RefRemapper& r) {
    r(projectileTemplate);
    for (auto& c : copies) r(c);
}

void ProjectilePool::OnDestroy() {
    for (auto& c : copies)
        if (GameObject* g = c.get(); g && !g->activeSelf()) engine().Destroy(g);
}

GameObject* ProjectilePool::Take(Vector3 position, Quaternion rotation) {
    copies.erase(
        std::remove_if(copies.begin(), copies.end(), [](const Ref<GameObject>& c) { return !c; }),
        copies.end());
    GameObject* copy = nullptr;
    for (auto& c : copies)
        if (!c->activeSelf()) {
            copy = c.get();
            break;
        }
    if (!copy) {
        TY_ASSERT(projectileTemplate, "a projectile pool needs its template");
        copy = engine().Instantiate(*projectileTemplate, position, rotation);
        copy->SetActive(false);
        copies.push_back(Ref<GameObject>(copy));
    }
    auto* pooled = copy->GetComponent<PooledProjectile>();
    if (!pooled) pooled = copy->AddComponent<PooledProjectile>();
    pooled->pool = Ref<ProjectilePool>(this);
    pooled->age = 0.0f;
    copy->transform().setPosition(position);
    copy->transform().setRotation(rotation);
    copy->SetActive(true);
    // Each flight starts from rest: the shot's impulse adds to whatever speed it had.
    if (auto* rb = copy->GetComponent<Rigidbody>()) {
        rb->setVelocity(Vector3::zero());
        rb->setAngularVelocity(Vector3::zero());
    }
    return copy;
}

void ProjectilePool::Return(GameObject& copy) {
    copy.SetActive(false);
    // A stuck copy leaves what it was riding on.
    copy.transform().SetParent(nullptr);
}

int ProjectilePool::active() const {
    return static_cast<int>(std::count_if(copies.begin(), copies.end(),
                                          [](const auto& c) { return c && c->activeSelf(); }));
}

}  // namespace ty
