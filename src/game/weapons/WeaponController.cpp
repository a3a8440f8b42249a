#include "game/weapons/WeaponController.h"

#include "game/weapons/Weapon.h"
#include "platform/anim/Rig.h"
#include "platform/core/FailSoft.h"

namespace ty {

void WeaponController::VisitRefs(RefRemapper& r) {
    r(AimRigBuilder);
    r(lHend);
    r(rHand);
    r(weaponPose);
    r(_weapon);
}

void WeaponController::SpawnWeapon(const GameObject& weaponTemplate, int id) {
    TY_FAIL_INDEX(this, id, _WeaponTr.size(), "no weapon pose for this id");
    TY_FAIL_NULL(this, weaponPose, "the character has no grip node for weapons");
    if (_weapon) engine().Destroy(&_weapon->gameObject());
    _weapon = {};
    const WeaponTr& pose = _WeaponTr[static_cast<size_t>(id)];
    GameObject* copy = engine().Instantiate(weaponTemplate, weaponPose.get());
    copy->transform().setLocalPosition(pose.position);
    copy->transform().setLocalEulerAngles(pose.rotation);
    Weapon* weapon = copy->GetComponent<Weapon>();
    TY_FAIL_NULL(this, weapon, "the weapon template carries no Weapon");
    _weapon = Ref<Weapon>(weapon);
    heldId_ = id;
    if (Transform* l = weapon->lHendIK.get()) {
        l->setLocalPosition(pose.lHandPosition);
        l->setLocalEulerAngles(pose.lHandRotation);
    }
    if (Transform* rt = weapon->rHandIK.get()) {
        rt->setLocalPosition(pose.rHandPosition);
        rt->setLocalEulerAngles(pose.rHandRotation);
    }
    ActiveWeaponState(true);
}

void WeaponController::SetLayer(int index, bool value) {
    if (RigLayers* rig = AimRigBuilder.get()) rig->SetLayerActive(index, value);
}

void WeaponController::ActiveWeaponState(bool value) {
    if (value && _weapon) {
        if (lHend) lHend->target = _weapon->lHendIK;
        if (rHand) rHand->target = _weapon->rHandIK;
    }
    SetLayer(kGripLayer, value);
    if (lHend) lHend->setEnabled(value);
    if (rHand) rHand->setEnabled(value);
}

void WeaponController::ActiveAimRig(bool value) { SetLayer(kAimLayer, value); }

void WeaponController::Shoot(bool value) {
    if (Weapon* w = _weapon.get()) w->ActiveShoot(value);
}

void WeaponController::DropWeapon() {
    ActiveAimRig(false);
    ActiveWeaponState(false);
    if (_weapon) engine().Destroy(&_weapon->gameObject());
    _weapon = {};
    heldId_ = -1;
}

}  // namespace ty
