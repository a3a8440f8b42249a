#pragma once
// Keyframed animation data: per bone, local position and rotation keys over
// the clip's length (seconds), and timed events that call named operations.
// A bone is addressed by its path below the animated root ("Hips/Spine";
// "" is the root itself). Positions interpolate linearly, rotations by slerp;
// before the first key a track holds its first value, after the last its last.
// Clips are immutable once handed to a player and shared between copies.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ty {

struct PositionKey {
    float time = 0.0f;
    Vector3 value;
};

struct RotationKey {
    float time = 0.0f;
    Quaternion value;
};

struct BoneTrack {
    std::string path;
    std::vector<PositionKey> positions;  // sorted by time
    std::vector<RotationKey> rotations;  // sorted by time

    bool hasPosition() const { return !positions.empty(); }
    bool hasRotation() const { return !rotations.empty(); }
    Vector3 SamplePosition(float t) const;
    Quaternion SampleRotation(float t) const;
};

// A named operation called when playback passes `time`; the parameters are
// for handlers that take one (a bool handler reads intParameter != 0).
struct AnimationEvent {
    float time = 0.0f;
    std::string name;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<BoneTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time

    AnimationClip() = default;
    AnimationClip(std::string name_, float length_, bool loop_)
        : name(std::move(name_)), length(length_), loop(loop_) {}

    // Builders; keys and events are kept sorted by time whatever the call order.
    AnimationClip& AddPositionKey(const std::string& path, float time, Vector3 value);
    AnimationClip& AddRotationKey(const std::string& path, float time, Quaternion value);
    AnimationClip& AddRotationKey(const std::string& path, float time, Vector3 eulerDegrees) {
        return AddRotationKey(path, time, Quaternion::Euler(eulerDegrees));
    }
    AnimationClip& AddEvent(AnimationEvent event);
    AnimationClip& AddEvent(float time, std::string name, int intParameter = 0) {
        AnimationEvent e;
        e.time = time;
        e.name = std::move(name);
        e.intParameter = intParameter;
        return AddEvent(std::move(e));
    }

    // The track for `path`, created when missing.
    BoneTrack& Track(const std::string& path);
    const BoneTrack* FindTrack(const std::string& path) const;
};

}  // namespace ty
