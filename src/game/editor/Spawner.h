#pragma once
// The player spawn point: owns the character, weapon and car template lists,
// shows its marker in the editor and tells the editor whether the spawn area
// is free.
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"

namespace ty {

class Collider;

class Spawner : public Behaviour<Spawner> {
public:
    static inline SceneSingleton<Spawner> instance;

    Ref<GameObject> editorView;
    Ref<GameObject> _ScreenShootCamera;
    std::vector<Ref<GameObject>> _CharacterTemplates;
    bool isEditorMode = false;
    LayerMask _LayerMask;
    bool isCanPlace = false;
    Ref<Transform> pivotCast;
    Vector3 castSize{1, 2, 1};
    Ref<GameObject> activePlace;
    Ref<GameObject> unactivePlace;
    std::vector<Ref<GameObject>> weaponTemplates;
    std::vector<Ref<GameObject>> carTemplates;
    // The spawner's own collider, enabled only in editor mode.
    Ref<Collider> ownCollider;

    void Awake() override { instance.Claim(*this); }
    void Start() override;
    void Update() override;
    void VisitRefs(RefRemapper& r) override;

    // Euler angles in degrees, in the map file's convention.
    void Init(Vector3 pos, Vector3 rot);
    // A new character from template `id` at the spawn point.
    GameObject* SpawnCharacter(int id);
    void SetActiveEditorView(bool value);
    void CheckState();
    bool lastState() const { return lastState_; }

private:
    bool lastState_ = false;
};

}  // namespace ty
