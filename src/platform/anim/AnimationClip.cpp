/*
 * Builds keyframe clips and samples them at a given time. The Add methods insert each key or event
 * at its place in time order, and the samplers rely on that order to find the two keys around a
 * time by binary search.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace ty {

namespace {

// Index of the first key after t (keys sorted by time).
template <class Key>
size_t UpperKey(const std::vector<Key>& keys, float t) {
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Key& k) { return v < k.time; });
    return static_cast<size_t>(it - keys.begin());
}

template <class Key>
void InsertSorted(std::vector<Key>& keys, Key key) {
    // Searching for the upper bound puts a key after those of equal time, so events at the same
    // time keep the order they were added in.
    auto it = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float v, const Key& k) { return v < k.time; });
    keys.insert(it, std::move(key));
}

}  // namespace

Vector3 BoneTrack::SamplePosition(float t) const {
    if (positions.empty()) return Vector3::zero();
    // From here a.time <= t < b.time. With keys at 0 and 2 s and t = 0.5, hi is 1 and the blend
    // fraction is 0.25.
    size_t hi = UpperKey(positions, t);
    if (hi == 0) return positions.front().value;
    if (hi == positions.size()) return positions.back().value;
    const PositionKey& a = positions[hi - 1];
    const PositionKey& b = positions[hi];
    float span = b.time - a.time;
    return span > 0.0f ? Vector3::Lerp(a.value, b.value, (t - a.time) / span) : b.value;
}

Quaternion BoneTrack::SampleRotation(float t) const {
    if (rotations.empty()) return Quaternion::identity();
    size_t hi = UpperKey(rotations, t);
    if (hi == 0) return rotations.front().value;
    if (hi == rotations.size()) return rotations.back().value;
    const RotationKey& a = rotations[hi - 1];
    const RotationKey& b = rotations[hi];
    float span = b.time - a.time;
    return span > 0.0f ? Quaternion::Slerp(a.value, b.value, (t - a.time) / span) : b.value;
}

BoneTrack& AnimationClip::Track(const std::string& path) {
    for (auto& t : tracks)
        if (t.path == path) return t;
    // Adding a track may reallocate the vector, so references returned earlier must not be kept
    // across this call.
    tracks.push_back(BoneTrack{path, {}, {}});
    return tracks.back();
}

const BoneTrack* AnimationClip::FindTrack(const std::string& path) const {
    for (auto& t : tracks)
        if (t.path == path) return &t;
    return nullptr;
}

AnimationClip& AnimationClip::AddPositionKey(const std::string& path, float time, Vector3 value) {
    InsertSorted(Track(path).positions, PositionKey{time, value});
    return *this;
}

AnimationClip& AnimationClip::AddRotationKey(const std::string& path, float time,
                                             Quaternion value) {
    // Slerp expects unit quaternions, so they are normalised once here rather than at every
    // sample.
    InsertSorted(Track(path).rotations, RotationKey{time, value.normalized()});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(AnimationEvent event) {
    InsertSorted(events, std::move(event));
    return *this;
}

}  // namespace ty
