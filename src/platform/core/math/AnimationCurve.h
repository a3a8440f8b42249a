#pragma once
// A keyframed float curve, evaluated with cubic Hermite segments from each
// key's tangents; keys outside the range hold the end values.
#include <vector>

namespace ty {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1), tangents along it.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // 0 with no keys; the key's value with one.
    float Evaluate(float time) const;

    // Keys are kept sorted by time.
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace ty
