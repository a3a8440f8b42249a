#pragma once
// The portal gun, bound to its weapon's start-shoot event: each shot places
// the next of two linked portals where the camera's centre line meets a
// surface (10 m ahead, upright and facing back, when it meets none). The first
// two shots create the portals, later ones move them in turn. Portals already
// in the scene are adopted by id, so they outlive the gun. Main thread only.
#include "platform/core/Core.h"

namespace ty {

class Portal;

class PortalGun : public Behaviour<PortalGun> {
public:
    Ref<GameObject> portal1Template;
    Ref<GameObject> portal2Template;
    LayerMask _LayerMask = LayerMask::Everything();
    // The player camera; taken from the holding character before the first frame when unset.
    Ref<Transform> mainCamera;
    Ref<Portal> portal1;
    Ref<Portal> portal2;

    void Start() override;
    void VisitRefs(RefRemapper& r) override;

    void Shoot();
    int nextPortal() const { return portalID; }

private:
    int portalID = 1;
};

}  // namespace ty
