#pragma once
// Procedural adjustments applied on top of the animated pose each frame: an
// animation rig of ordered layers (say, 0 = aim the upper body, 1 = hold the
// weapon with both hands), each a weight, an on/off switch and a list of
// constraints, plus the constraints themselves (a two-bone arm IK solver and
// a single-bone aim).
//
// The animation player writes the pose in Update; the rig applies its active
// layers in index order in LateUpdate. A constraint owned by no rig solves
// itself in its own LateUpdate. Constraints only rotate bones, so bone
// lengths never change. A constraint remembers the pose it overwrote: on a
// bone nothing re-posed since (say, one no clip animates) it starts from that
// pose again rather than stacking on its own result, and it gives the pose
// back when its layer or the constraint itself is switched off. The rig
// unwinds all its layers, last first, before applying them, so several
// layers may pose the same bone; standalone constraints should not.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ty {

class RigLayers;
class Transform;

class RigConstraint : public Component {
public:
    // Blend of the solved pose over the incoming one, times the layer's weight.
    float weight = 1.0f;
    // The rig that drives this constraint; absent = the constraint runs itself.
    Ref<RigLayers> rig;

    // Solves at `effectiveWeight` (0 only gives back the pose it overwrote).
    void Run(float effectiveWeight);
    // Gives back the pose it overwrote where nothing re-posed the bones since.
    void Release();

    void LateUpdate() override;
    void OnDisable() override { Release(); }
    void VisitRefs(RefRemapper& r) override;

protected:
    // Poses the bones at full strength; call Remember(bone) before changing a bone.
    virtual void OnSolve() = 0;
    void Remember(Transform* bone);

private:
    struct Saved {
        Ref<Transform> bone;
        Quaternion before;
        Quaternion written;
    };
    std::vector<Saved> saved_;
};

struct RigLayer {
    std::string name;
    float weight = 1.0f;
    bool active = true;
    // Optional procedural step run before the layer's constraints, given the layer weight.
    std::function<void(float weight)> apply;
    std::vector<Ref<RigConstraint>> constraints;
};

class RigLayers : public Behaviour<RigLayers> {
public:
    // Appends a layer; returns its index.
    int AddLayer(std::string name, float weight = 1.0f, bool active = true);
    int layerCount() const { return static_cast<int>(layers_.size()); }
    RigLayer& layer(int index);
    RigLayer* FindLayer(const std::string& name);
    // An index out of range is logged and ignored.
    void SetLayerActive(int index, bool active);
    bool IsLayerActive(int index) const;
    // The rig drives the constraint from now on, in this layer.
    void AddConstraint(int layerIndex, RigConstraint* constraint);

    // Applies the active layers in order (LateUpdate calls it).
    void Apply();

    void LateUpdate() override { Apply(); }
    void OnDisable() override { Unwind(); }
    void VisitRefs(RefRemapper& r) override;

private:
    // Gives back every constraint's pose, last layer first.
    void Unwind();
    std::vector<RigLayer> layers_;
};

// Analytic two-bone solver (law of cosines): turns root and mid so that the
// tip reaches the target, bending in the plane of the hint (or of the current
// bend without one). An unreachable target straightens the chain towards it.
class TwoBoneIK : public Behaviour<TwoBoneIK, RigConstraint> {
public:
    Ref<Transform> root, mid, tip;
    Ref<Transform> target;
    Ref<Transform> hint;  // optional: the mid bone bends towards it
    // The tip also takes the target's world rotation (a hand gripping a handle).
    bool matchTargetRotation = true;

    void VisitRefs(RefRemapper& r) override;

protected:
    void OnSolve() override;
};

// Turns one bone so that its local aim axis points at the target.
class AimConstraint : public Behaviour<AimConstraint, RigConstraint> {
public:
    Ref<Transform> bone;
    Ref<Transform> target;
    Vector3 aimAxis = Vector3::forward();

    void VisitRefs(RefRemapper& r) override;

protected:
    void OnSolve() override;
};

}  // namespace ty
