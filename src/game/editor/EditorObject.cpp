#include "game/editor/EditorObject.h"

namespace ty {

void EditorObject::Rotate(float value, Vector3 axis) {
    struct Axis {
        float allowed, asked;
        float* previous;
        Vector3 local;
    };
    const Axis axes[] = {{applyRotationAxis.x, axis.x, &vX, Vector3::right()},
                         {applyRotationAxis.y, axis.y, &vY, Vector3::up()},
                         {applyRotationAxis.z, axis.z, &vZ, Vector3::forward()}};
    for (const Axis& a : axes) {
        if (!(a.asked > 0.0f) || !(a.allowed > 0.0f)) continue;
        transform().Rotate(a.local * ((*a.previous - value) * 180.0f), Space::Self);
        *a.previous = value;
    }
}

void EditorObject::SetActiveEditorRotation(bool value) {
    if (EditorRotation) EditorRotation->SetActive(value);
}

ObjectSpawned EditorObject::ToEntry() const {
    ObjectSpawned e;
    e.id = objectID;
    e.type = static_cast<int>(_type);
    e.uid = uid;
    e.pos = transform().localPosition();
    e.rot = transform().localEulerAngles();
    return e;
}

}  // namespace ty
