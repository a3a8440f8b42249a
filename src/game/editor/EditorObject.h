#pragma once
// Carried by the root of every placeable object and by the spawn point: who
// the object is in the map document (uid, template id and kind) and how the
// editor may turn and carry it.
#include <string>

#include "game/maps/LevelDocument.h"
#include "platform/core/Core.h"

namespace ty {

class EditorObject : public Behaviour<EditorObject> {
public:
    std::string uid;
    int objectID = 0;  // 0 is the spawn point
    EditorObjectType _type = EditorObjectType::object_place;
    Ref<GameObject> EditorRotation;
    // Per local axis: above 0 allows turning about it.
    Vector3 applyRotationAxis;
    bool isConnectToHitPoint = false;
    // Set down on a surface, the origin stays this far above it (a car's, over its wheels).
    float standHeight = 0.0f;

    void VisitRefs(RefRemapper& r) override { r(EditorRotation); }

    bool isSpawnPoint() const { return objectID == 0; }
    // Turns by (previous - value) x 180 degrees about each local axis that both
    // `axis` and applyRotationAxis allow, and remembers `value` as that axis's previous.
    void Rotate(float value, Vector3 axis);
    // The next slider movement starts from 0 without turning the object.
    void ResetDelta() { vX = vY = vZ = 0.0f; }
    void SetActiveEditorRotation(bool value);

    // The document entry this object would have if placed now.
    ObjectSpawned ToEntry() const;

private:
    float vX = 0.0f, vY = 0.0f, vZ = 0.0f;
};

}  // namespace ty
