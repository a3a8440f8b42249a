#pragma once
namespace ty {
class AnimationPlayer;
class PlayerController;
}

namespace ty::content {

// Authors the character's clips (Idle, Walk, JumpUp, Fall, inCar, Kick, Punch)
// on `player` and routes the attack clips' events to `controller`.
void AddHumanoidClips(AnimationPlayer& player, PlayerController& controller);

}  // namespace ty::content
