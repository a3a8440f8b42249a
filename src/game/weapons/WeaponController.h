#pragma once
// The character's weapon holder. A weapon is copied from a template under the
// grip node, posed for its id, and held with both hands: rig layer 0 turns the
// upper body towards the camera's aim, layer 1 holds the grip, and two arm
// solvers put the hands on the weapon's hand targets. The player controller
// drives it; fire reaches the held weapon through Shoot. Main thread only.
#include <vector>

#include "platform/core/Core.h"

namespace ty {

class RigLayers;
class TwoBoneIK;
class Weapon;

class WeaponController : public Behaviour<WeaponController> {
public:
    // The pose of one weapon id under the grip node; angles in degrees.
    struct WeaponTr {
        Vector3 rotation;
        Vector3 position;
        Vector3 rHandPosition;
        Vector3 lHandPosition;
        Vector3 rHandRotation;
        Vector3 lHandRotation;
    };

    static constexpr int kAimLayer = 0;
    static constexpr int kGripLayer = 1;

    Ref<RigLayers> AimRigBuilder;
    Ref<TwoBoneIK> lHend;
    Ref<TwoBoneIK> rHand;
    Ref<Transform> weaponPose;
    Ref<Weapon> _weapon;
    // Index = weapon id.
    std::vector<WeaponTr> _WeaponTr;

    void VisitRefs(RefRemapper& r) override;

    // Replaces the held weapon; an id without a pose is logged once and nothing changes.
    void SpawnWeapon(const GameObject& weaponTemplate, int id);
    // On: the hands take the held weapon's targets. Grip layer and hand solvers follow value.
    void ActiveWeaponState(bool value);
    void ActiveAimRig(bool value);
    // Nothing without a held weapon.
    void Shoot(bool value);
    // Afterwards no weapon is held; its object goes at the end of the frame.
    void DropWeapon();

    Weapon* heldWeapon() const { return _weapon.get(); }
    // The template id of the held weapon, -1 without one.
    int heldId() const { return _weapon ? heldId_ : -1; }

private:
    void SetLayer(int index, bool value);
    int heldId_ = -1;
};

}  // namespace ty
