#include "game/editor/Spawner.h"

#include "game/flow/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace ty {

void Spawner::VisitRefs(RefRemapper& r) {
    r(editorView);
    r(_ScreenShootCamera);
    r(_CharacterTemplates);
    r(pivotCast);
    r(activePlace);
    r(unactivePlace);
    r(weaponTemplates);
    r(carTemplates);
    r(ownCollider);
}

void Spawner::Start() {
    bool editor = GameManager::instance && GameManager::instance->_GameState == GameState::Editor;
    SetActiveEditorView(editor);
}

void Spawner::Init(Vector3 pos, Vector3 rot) {
    transform().setPosition(pos);
    // Degrees to radians with the map format's factor, then back for our Euler API.
    constexpr float kDegToRad = 0.017453292f;
    // The two factors cancel to within float rounding: 90 degrees becomes about 1.5708 and returns
    // as about 90.
    Vector3 r = rot * kDegToRad * Mathf::Rad2Deg;
    transform().setRotation(Quaternion::Euler(r));
}

GameObject* Spawner::SpawnCharacter(int id) {
    TY_ASSERT(id >= 0 && id < static_cast<int>(_CharacterTemplates.size()),
              "SpawnCharacter: the skin id must index the spawner's character templates");
    GameObject* tmpl = _CharacterTemplates[static_cast<size_t>(id)].get();
    TY_ASSERT(tmpl, "SpawnCharacter: character template is missing");
    return engine().Instantiate(*tmpl, transform().position(), transform().rotation());
}

void Spawner::SetActiveEditorView(bool value) {
    if (editorView) editorView->SetActive(value);
    isEditorMode = value;
    if (ownCollider) ownCollider->setEnabled(value);
}

void Spawner::Update() {
    if (!isEditorMode) return;
    Transform& pivot = pivotCast ? *pivotCast.get() : transform();
    auto hits = Physics::OverlapBox(engine(), pivot.position(), castSize * 0.5f, pivot.rotation(),
                                    _LayerMask);
    // Its own collider (on "Selected" while the spawn point is carried) blocks nothing.
    std::erase_if(hits, [&](Collider* c) { return c->transform().IsChildOf(transform()); });
    isCanPlace = hits.empty();
    CheckState();
}

void Spawner::CheckState() {
    // The markers are touched only when the result changes. lastState_ starts false, so an area
    // blocked from the outset leaves both markers as the scene set them.
    if (isCanPlace == lastState_) return;
    lastState_ = isCanPlace;
    if (activePlace) activePlace->SetActive(isCanPlace);
    if (unactivePlace) unactivePlace->SetActive(!isCanPlace);
}

}  // namespace ty
