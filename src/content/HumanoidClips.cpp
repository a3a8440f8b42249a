#include "content/HumanoidClips.h"

#include <initializer_list>
#include <utility>

#include "game/player/PlayerController.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationPlayer.h"

namespace ty::content {
namespace {

// Paths run from the object that holds the AnimationPlayer down to the bone and must match the
// object names used when the character is built. Each constant extends an earlier one, so their
// order here matters for initialisation.
const std::string kPelvis = "Body/Ragdoll/Pelvis";
const std::string kChest = kPelvis + "/Chest";
const std::string kHead = kChest + "/Head";
const std::string kArmL = kChest + "/UpperArm.L";
const std::string kForeL = kArmL + "/LowerArm.L";
const std::string kArmR = kChest + "/UpperArm.R";
const std::string kForeR = kArmR + "/LowerArm.R";
const std::string kLegL = kPelvis + "/UpperLeg.L";
const std::string kShinL = kLegL + "/LowerLeg.L";
const std::string kLegR = kPelvis + "/UpperLeg.R";
const std::string kShinR = kLegR + "/LowerLeg.R";
// The pelvis's rest position in the bone table. Keep both equal, or the body shifts up or down
// when a clip with pelvis keys starts.
constexpr Vector3 kPelvisHome{0, 0.95f, 0};

using Keys = std::initializer_list<std::pair<float, Vector3>>;

// Euler keys (degrees). Positive x swings a hanging limb backwards and bends a knee.
void Rot(AnimationClip& c, const std::string& bone, Keys keys) {
    for (auto& [t, e] : keys) c.AddRotationKey(bone, t, e);
}

AnimationClip Make(const char* name, float length, bool loop) {
    AnimationClip c;
    c.name = name;
    c.length = length;
    c.loop = loop;
    return c;
}

AnimationClip Idle() {
    AnimationClip c = Make("Idle", 2.0f, true);
    Rot(c, kChest, {{0, {0, 0, 0}}, {1, {3, 0, 0}}, {2, {0, 0, 0}}});
    Rot(c, kArmL, {{0, {0, 0, -7}}, {1, {-3, 0, -10}}, {2, {0, 0, -7}}});
    Rot(c, kArmR, {{0, {0, 0, 7}}, {1, {-3, 0, 10}}, {2, {0, 0, 7}}});
    Rot(c, kHead, {{0, {0, 0, 0}}, {1, {-2, 4, 0}}, {2, {0, 0, 0}}});
    for (const auto* b : {&kLegL, &kLegR, &kShinL, &kShinR, &kForeL, &kForeR})
        Rot(c, *b, {{0, {0, 0, 0}}});
    c.AddPositionKey(kPelvis, 0, kPelvisHome);
    c.AddPositionKey(kPelvis, 1, kPelvisHome - Vector3{0, 0.01f, 0});
    c.AddPositionKey(kPelvis, 2, kPelvisHome);
    return c;
}

AnimationClip Walk() {
    AnimationClip c = Make("Walk", 0.7f, true);
    const float h = 0.35f, L = 0.7f;
    Rot(c, kLegL, {{0, {28, 0, 0}}, {h, {-28, 0, 0}}, {L, {28, 0, 0}}});
    Rot(c, kLegR, {{0, {-28, 0, 0}}, {h, {28, 0, 0}}, {L, {-28, 0, 0}}});
    Rot(c, kShinL,
        {{0, {35, 0, 0}},
         {0.18f, {5, 0, 0}},
         {h, {5, 0, 0}},
         {0.53f, {10, 0, 0}},
         {L, {35, 0, 0}}});
    Rot(c, kShinR,
        {{0, {5, 0, 0}}, {0.18f, {10, 0, 0}}, {h, {35, 0, 0}}, {0.53f, {5, 0, 0}}, {L, {5, 0, 0}}});
    Rot(c, kArmL, {{0, {-24, 0, -8}}, {h, {24, 0, -8}}, {L, {-24, 0, -8}}});
    Rot(c, kArmR, {{0, {24, 0, 8}}, {h, {-24, 0, 8}}, {L, {24, 0, 8}}});
    Rot(c, kForeL, {{0, {-20, 0, 0}}, {h, {-5, 0, 0}}, {L, {-20, 0, 0}}});
    Rot(c, kForeR, {{0, {-5, 0, 0}}, {h, {-20, 0, 0}}, {L, {-5, 0, 0}}});
    Rot(c, kChest, {{0, {4, 6, 0}}, {h, {4, -6, 0}}, {L, {4, 6, 0}}});
    Rot(c, kHead, {{0, {0, 0, 0}}});
    for (float t : {0.0f, 0.175f, 0.35f, 0.525f, 0.7f}) {
        bool down = t == 0.175f || t == 0.525f;
        c.AddPositionKey(kPelvis, t, kPelvisHome + Vector3{0, down ? -0.04f : 0.0f, 0});
    }
    return c;
}

// Plays once and ends in the airborne pose. It has no pelvis keys, as the rise itself comes from
// the moving capsule.
AnimationClip JumpUp() {
    AnimationClip c = Make("JumpUp", 0.35f, false);
    Rot(c, kLegL, {{0, {0, 0, 0}}, {0.35f, {-35, 0, -4}}});
    Rot(c, kLegR, {{0, {0, 0, 0}}, {0.35f, {-10, 0, 4}}});
    Rot(c, kShinL, {{0, {0, 0, 0}}, {0.35f, {60, 0, 0}}});
    Rot(c, kShinR, {{0, {0, 0, 0}}, {0.35f, {25, 0, 0}}});
    Rot(c, kArmL, {{0, {0, 0, -8}}, {0.35f, {-30, 0, -70}}});
    Rot(c, kArmR, {{0, {0, 0, 8}}, {0.35f, {-30, 0, 70}}});
    Rot(c, kChest, {{0, {0, 0, 0}}, {0.35f, {-6, 0, 0}}});
    return c;
}

// Left and right limbs are half a cycle apart: the left arm is at 80 degrees out while the right
// is at 105, and 0.3 s later they have swapped, which gives the flailing look.
AnimationClip Fall() {
    AnimationClip c = Make("Fall", 0.6f, true);
    Rot(c, kArmL, {{0, {-10, 0, -80}}, {0.3f, {10, 0, -105}}, {0.6f, {-10, 0, -80}}});
    Rot(c, kArmR, {{0, {10, 0, 105}}, {0.3f, {-10, 0, 80}}, {0.6f, {10, 0, 105}}});
    Rot(c, kLegL, {{0, {-20, 0, -6}}, {0.3f, {10, 0, -6}}, {0.6f, {-20, 0, -6}}});
    Rot(c, kLegR, {{0, {10, 0, 6}}, {0.3f, {-20, 0, 6}}, {0.6f, {10, 0, 6}}});
    Rot(c, kShinL, {{0, {30, 0, 0}}});
    Rot(c, kShinR, {{0, {30, 0, 0}}});
    Rot(c, kChest, {{0, {-8, 0, 0}}});
    return c;
}

// A still sitting pose from one key per bone. Thighs at -85 and knees at 85 cancel out, so the
// shins hang straight down, and the pelvis drops 0.4 m from its rest height.
AnimationClip InCar() {
    AnimationClip c = Make("inCar", 1.0f, true);
    Rot(c, kLegL, {{0, {-85, 0, -5}}});
    Rot(c, kLegR, {{0, {-85, 0, 5}}});
    Rot(c, kShinL, {{0, {85, 0, 0}}});
    Rot(c, kShinR, {{0, {85, 0, 0}}});
    Rot(c, kArmL, {{0, {-55, 0, -10}}});
    Rot(c, kArmR, {{0, {-55, 0, 10}}});
    Rot(c, kForeL, {{0, {-25, 0, 0}}});
    Rot(c, kForeR, {{0, {-25, 0, 0}}});
    c.AddPositionKey(kPelvis, 0, {0, 0.55f, 0});
    return c;
}

AnimationClip Kick() {
    AnimationClip c = Make("Kick", 0.7f, false);
    Rot(c, kLegR,
        {{0, {0, 0, 0}},
         {0.15f, {30, 0, 0}},
         {0.3f, {-95, 0, 0}},
         {0.42f, {-90, 0, 0}},
         {0.7f, {0, 0, 0}}});
    Rot(c, kShinR,
        {{0, {0, 0, 0}},
         {0.15f, {70, 0, 0}},
         {0.3f, {0, 0, 0}},
         {0.42f, {5, 0, 0}},
         {0.7f, {0, 0, 0}}});
    Rot(c, kLegL, {{0, {0, 0, 0}}, {0.3f, {8, 0, 0}}, {0.7f, {0, 0, 0}}});
    Rot(c, kChest, {{0, {0, 0, 0}}, {0.3f, {-12, 0, 0}}, {0.7f, {0, 0, 0}}});
    Rot(c, kArmL, {{0, {0, 0, -8}}, {0.3f, {-20, 0, -55}}, {0.7f, {0, 0, -8}}});
    Rot(c, kArmR, {{0, {0, 0, 8}}, {0.3f, {20, 0, 55}}, {0.7f, {0, 0, 8}}});
    c.AddEvent(0.26f, "SetIsCheckAttak", 1);
    c.AddEvent(0.68f, "PlayIdle");
    return c;
}

AnimationClip Punch() {
    AnimationClip c = Make("Punch", 0.5f, false);
    Rot(c, kArmR,
        {{0, {0, 0, 8}},
         {0.1f, {25, 0, 20}},
         {0.22f, {-90, 0, 5}},
         {0.3f, {-88, 0, 5}},
         {0.5f, {0, 0, 8}}});
    Rot(c, kForeR,
        {{0, {0, 0, 0}},
         {0.1f, {-90, 0, 0}},
         {0.22f, {-5, 0, 0}},
         {0.3f, {-10, 0, 0}},
         {0.5f, {0, 0, 0}}});
    Rot(c, kArmL, {{0, {0, 0, -8}}, {0.22f, {-40, 0, -15}}, {0.5f, {0, 0, -8}}});
    Rot(c, kForeL, {{0, {0, 0, 0}}, {0.22f, {-80, 0, 0}}, {0.5f, {0, 0, 0}}});
    Rot(c, kChest, {{0, {0, 0, 0}}, {0.1f, {0, 18, 0}}, {0.22f, {-4, -22, 0}}, {0.5f, {0, 0, 0}}});
    c.AddEvent(0.18f, "SetIsCheckAttak", 1);
    c.AddEvent(0.48f, "PlayIdle");
    return c;
}

}  // namespace

AnimationClip HumanoidIdleClip() { return Idle(); }

void AddHumanoidClips(AnimationPlayer& player, PlayerController& controller) {
    for (AnimationClip clip : {Idle(), Walk(), JumpUp(), Fall(), InCar(), Kick(), Punch()}) {
        // The name is copied first because the next line moves the clip away, and its name with
        // it.
        std::string name = clip.name;
        player.AddState(name, std::move(clip));
    }
    player.playOnStart = "Idle";
    // The strings must equal those given to AddEvent in Kick and Punch, since events are matched
    // by name.
    player.AddEventHandler("SetIsCheckAttak", &controller, &PlayerController::SetIsCheckAttak);
    player.AddEventHandler("PlayIdle", &controller, &PlayerController::PlayIdle);
}

}  // namespace ty::content
