#pragma once
namespace ty {
struct AnimationClip;
class AnimationPlayer;
class PlayerController;
}  // namespace ty

namespace ty::content {

// Authors the character's clips (Idle, Walk, JumpUp, Fall, inCar, Kick, Punch)
// on `player` and routes the attack clips' events to `controller`.
void AddHumanoidClips(AnimationPlayer& player, PlayerController& controller);

// The standing pose every humanoid breathes in, bones addressed below the animated root
// ("Body/Ragdoll/Pelvis/...").
AnimationClip HumanoidIdleClip();

}  // namespace ty::content
