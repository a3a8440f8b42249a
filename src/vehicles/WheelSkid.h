#pragma once
// One wheel's skid feedback: a streak of marks while the tyre slips, and above
// a hard slide, smoke and a screech whose loudness follows the slip. The car
// controller feeds skidTotal, skidPoint and normal every physics step.
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

namespace ty {

class Skidmarks;
class TireSmoke;

class WheelSkid : public Behaviour<WheelSkid> {
public:
    static constexpr float MaxSkidIntensity = 1.0f;
    static constexpr float kSmokeIntensity = 0.4f;  // harder slides than this smoke and screech

    Ref<Skidmarks> skidmarks;
    Ref<TireSmoke> smoke;
    Ref<AudioSource> skidSound;
    int lastSkid = -1;
    float radius = 0.0f;
    float skidTotal = 0.0f;  // 0..1
    Vector3 skidPoint;
    Vector3 normal;

    void Start() override;
    void FixedUpdate() override { SkidLogic(); }
    void SkidLogic();
    void VisitRefs(RefRemapper& r) override;

private:
    void Quiet();
};

}  // namespace ty
