#pragma once
// A car that belongs to the map rather than to one run. Whenever Player or
// Editor state is entered it stands again, still, where the editor last left
// it: frozen on the editor's layer while editing (so it can be picked up like
// any placed object), a free body on the car layer in play. Leaving the editor
// takes the pose the editor left it in as the new placement.
#include "platform/core/Core.h"

namespace ty {

class CarController;
class Rigidbody;

class PlacedCar : public Behaviour<PlacedCar> {
public:
    static constexpr const char* kEditorLayer = "Editor";

    // Absent: the ones on this object.
    Ref<Rigidbody> body;
    Ref<CarController> car;

    void Awake() override;
    void Start() override;
    void VisitRefs(RefRemapper& r) override;

    // Fired from the map's reset list at each state switch.
    void ResetPlacement();

    Vector3 placedPosition() const { return position_; }
    Quaternion placedRotation() const { return rotation_; }

private:
    bool Editing() const;
    void SetFree(bool free);

    Vector3 position_;
    Quaternion rotation_ = Quaternion::identity();
    bool editing_ = false;
};

}  // namespace ty
