#include "game/weapons/PortalGun.h"

#include "game/player/PlayerController.h"
#include "game/weapons/Portal.h"
#include "game/weapons/PortalMath.h"
#include "platform/physics/Physics.h"

namespace ty {

void PortalGun::VisitRefs(RefRemapper& r) {
    r(portal1Template);
    r(portal2Template);
    r(mainCamera);
    r(portal1);
    r(portal2);
}

void PortalGun::Start() {
    portalID = 1;
    if (!mainCamera)
        if (PlayerController* pc = GetComponentInParent<PlayerController>())
            if (GameObject* cam = pc->GetCamera()) mainCamera = Ref<Transform>(&cam->transform());
    for (Portal* p : engine().FindObjectsOfType<Portal>()) {
        if (p->id == 1) portal1 = Ref<Portal>(p);
        if (p->id == 2) portal2 = Ref<Portal>(p);
    }
}

void PortalGun::Shoot() {
    const Transform& from = mainCamera ? *mainCamera.get() : transform();
    const Vector3 origin = from.position();
    const Vector3 dir = from.forward();
    RaycastHit hit;
    const bool struck = Physics::Raycast(engine(), origin, dir, hit, Physics::kInfinity, _LayerMask,
                                         QueryTriggerInteraction::Ignore);
    const PortalPose at = PortalPlacement(PortalAim(origin, dir, struck, hit.point, hit.normal));

    Ref<Portal>& mine = portalID == 1 ? portal1 : portal2;
    Ref<Portal>& theirs = portalID == 1 ? portal2 : portal1;
    const Ref<GameObject>& tmpl = portalID == 1 ? portal1Template : portal2Template;
    if (!mine && tmpl) {
        GameObject* made = engine().Instantiate(*tmpl, at.position, at.rotation);
        if (Portal* p = made->GetComponent<Portal>()) {
            p->id = portalID;
            mine = Ref<Portal>(p);
            if (theirs) {
                p->Other = theirs;
                theirs->Other = mine;
            }
        }
    }
    if (mine) mine->transform().SetPositionAndRotation(at.position, at.rotation);
    portalID = portalID == 1 ? 2 : 1;
}

}  // namespace ty
