#pragma once
// A balloon: lifted every physics step whatever its mass, on a spring string
// to the body it is tied to. Tied, it lasts 10 s; fired into nothing it drifts
// up untied and lasts 5 s. Main thread only.
#include "platform/core/Core.h"

namespace ty {

class LineRenderer;
class MeshRenderer;
class Rigidbody;
class SpringJoint;

class Balloon : public Behaviour<Balloon> {
public:
    static constexpr float kTiedSeconds = 10.0f;
    static constexpr float kFreeSeconds = 5.0f;

    Ref<MeshRenderer> _Renderer;
    Ref<Rigidbody> rb;
    float buoyancyForce = 20.0f;  // m/s² upward
    Ref<SpringJoint> _SpringJoint;
    Ref<LineRenderer> _Line;
    Ref<Transform> starpPoint;
    bool isConnected = false;

    void VisitRefs(RefRemapper& r) override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Tied to `anchor` (its joint anchor at `anchorPoint`, world space), or free without one.
    void ConnectToAnchor(Rigidbody* anchor, Vector3 anchorPoint = {});
    Rigidbody* anchor() const;
};

}  // namespace ty
