#pragma once
// One of the portal gun's two portals, a trigger volume. What enters it comes
// out of the linked portal: the walking character (Player state), a projectile
// (Player state) and a ragdoll by its pelvis (Player state when it is not the
// player's own kinematic body, Ragdoll state always). Each portal keeps what it
// has sent until the other sees it arrive, so nothing is sent straight back.
// Main thread only.
#include <vector>

#include "platform/core/Core.h"

namespace ty {

class Portal : public Behaviour<Portal> {
public:
    Ref<Portal> Other;  // unlinked: the portal ignores everything
    int id = 1;         // 1 or 2: which of the gun's portals
    std::vector<Ref<GameObject>> Teleported;
    int teleports = 0;  // for reports and tests

    void OnTriggerEnter(Collider& other) override;
    void VisitRefs(RefRemapper& r) override;

    bool isContainsteleported(const GameObject& node) const;
    // Consumes the entry for `node`, then forgets objects that no longer exist.
    void DelegateTeleported(const GameObject& node);
    // Moves `node` to the other portal; the caller has checked there is one.
    void Teleport(GameObject& node);

private:
    // True when `node` was sent (false: it was just arriving and its entry is consumed).
    bool Send(GameObject& node, const Collider& by);
    void SendPelvis(GameObject& part, const Collider& by);
};

}  // namespace ty
