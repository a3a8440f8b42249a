#include "game/editor/EditorController.h"

#include "game/editor/CameraEditor.h"
#include "game/editor/EditorObject.h"
#include "game/editor/EditorStateUI.h"
#include "game/editor/SpawnedObjects.h"
#include "game/editor/Spawner.h"
#include "game/flow/NoticeBanner.h"
#include "game/flow/UIController.h"
#include "game/maps/JsonSaveLoad.h"
#include "game/maps/LevelCodec.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace ty {
namespace {

GameObject* FindTagged(Engine& e, std::string_view tag) {
    std::vector<Transform*> stack;
    for (auto& root : e.activeScene().roots()) stack.push_back(&root->transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject().CompareTag(tag)) return &t->gameObject();
        for (int i = 0; i < t->childCount(); ++i) stack.push_back(t->GetChild(i));
    }
    return nullptr;
}

// The real-time length of a physics step: the step follows the time scale.
float UnscaledFixedStep(const Time& t) {
    return t.timeScale > 0.0f ? t.fixedDeltaTime / t.timeScale : t.fixedDeltaTime;
}

// The object and its parts move to `layer` together: the parts on the object's
// own layer, and those still on a layer the editor gave them (a prop may have
// put its root back on "Default" since). A part's collider is what the rays
// hit. Parts on a layer of their own (triggers, markers) keep it.
void SetLayerWithParts(GameObject& g, int layer, LayerMask editorLayers) {
    const int old = g.layer;
    std::vector<Transform*> stack{&g.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        const int own = t->gameObject().layer;
        if (t != &g.transform() && own != old && !editorLayers.Contains(own)) continue;
        t->gameObject().layer = layer;
        for (int i = 0; i < t->childCount(); ++i) stack.push_back(t->GetChild(i));
    }
}

EditorObject* EditorObjectOf(Transform* node) {
    return node ? node->gameObject().GetComponentInParent<EditorObject>() : nullptr;
}

}  // namespace

void EditorController::VisitRefs(RefRemapper& r) {
    r(_CameraEditor);
    r(_EditorStateUI);
    r(pointRay);
    r(spawnedObjectConteiner);
    r(currentObjectTransform);
    r(selectableTransform);
    for (auto* list : {&_ObjectsInfo, &_EnemysInfo})
        for (auto& info : *list) r(info.templateObject);
    r(_editorObject);
    for (auto& b : frozen_) r(b);
}

void EditorController::Awake() {
    instance.Claim(*this);
    if (GameObject* c = FindTagged(engine(), "SpawnerConteiner"))
        spawnedObjectConteiner = Ref<Transform>(&c->transform());
}

void EditorController::Start() {
    distanceRuntime = 8.0f;
    // A container built after the controller is found here.
    if (!spawnedObjectConteiner)
        if (GameObject* c = FindTagged(engine(), "SpawnerConteiner"))
            spawnedObjectConteiner = Ref<Transform>(&c->transform());
}

void EditorController::AddTemplates(const std::vector<EditorTemplateRecord>& records) {
    int editorLayer = engine().layers().NameToLayer("Editor");
    for (const EditorTemplateRecord& rec : records) {
        if (!rec.templateObject) continue;
        auto* list = rec.type == EditorObjectType::object_place ? &_ObjectsInfo
                     : rec.type == EditorObjectType::enemy      ? &_EnemysInfo
                                                                : nullptr;
        if (!list) continue;
        GameObject& t = *rec.templateObject;
        EditorObject* eo = t.GetComponent<EditorObject>();
        if (!eo) eo = t.AddComponent<EditorObject>();
        eo->objectID = rec.id;
        eo->_type = rec.type;
        eo->applyRotationAxis = rec.applyRotationAxis;
        eo->isConnectToHitPoint = rec.isConnectToHitPoint;
        if (editorLayer >= 0) SetLayerWithParts(t, editorLayer, EditorLayers());
        list->push_back({rec.id, Ref<GameObject>(&t)});
    }
}

GameObject* EditorController::FindTemplate(int objectID, int type) const {
    const std::vector<ObjectInfo>* list =
        type == static_cast<int>(EditorObjectType::object_place) ? &_ObjectsInfo
        : type == static_cast<int>(EditorObjectType::enemy)      ? &_EnemysInfo
                                                                 : nullptr;
    if (!list) return nullptr;
    for (const ObjectInfo& info : *list)
        if (info.id == objectID) return info.templateObject.get();
    return nullptr;
}

void EditorController::FixedUpdate() {
    if (Input* in = engine().GetSystem<Input>(); in && in->GetKeyDown(Key::G))
        Log::Info(GetNewUID());
    // The view is only out while the editor is open.
    if (!isActiveRay || !pointRay || !pointRay->gameObject().activeInHierarchy()) return;
    Vector3 origin = pointRay->position();
    Vector3 forward = pointRay->forward();
    Transform* held = currentObjectTransform.get();
    if (!held) {
        RaycastHit hit;
        bool found = Physics::Raycast(engine(), origin, forward, hit, distance, _LayerMask);
        // What hides the objects behind it (the ground, a wall) selects nothing.
        SetSelectable(found && EditorObjectOf(hit.transform) ? hit.transform : nullptr);
        return;
    }
    Vector3 target = origin + forward * distanceRuntime;
    if (_editorObject && _editorObject->isConnectToHitPoint) {
        // The held object's own parts are looked through.
        float travelled = 0.0f;
        RaycastHit hit;
        while (Physics::Raycast(engine(), origin + forward * travelled, forward, hit,
                                distanceRuntime - travelled, _LayerMaskPlace)) {
            if (!hit.collider->transform().IsChildOf(*held)) {
                target = hit.point + Vector3::up() * _editorObject->standHeight;
                break;
            }
            travelled += hit.distance + kLookThrough;
            if (travelled >= distanceRuntime) break;
        }
    }
    Vector3 now = held->position();
    float gap = (target - now).magnitude();
    held->setPosition(
        Vector3::MoveTowards(now, target, speedMoveGOInEditor * UnscaledFixedStep(time()) * gap));
}

void EditorController::SetSelectable(Transform* node) {
    selectableTransform = Ref<Transform>(node);
    if (!_EditorStateUI) return;
    if (!node)
        _EditorStateUI->ActivePickAp(false, false);
    else
        _EditorStateUI->ActivePickAp(true, node->gameObject().CompareTag("Spawner"));
}

// ---- spawning ----

void EditorController::SpawnObject(int objectID, EditorObjectType type) {
    if (isObjectSelected()) PlaceObject();
    FindObject(objectID, type);
}

void EditorController::FindObject(int objectID, EditorObjectType type) {
    if (SpawnHeld(objectID, type)) carry_->kind = EditKind::Spawn;
}

void EditorController::SpawnObjectCoppy(int objectID, EditorObjectType type, Quaternion rotation) {
    GameObject* g = SpawnHeld(objectID, type);
    if (!g) return;
    carry_->kind = EditKind::Copy;
    g->transform().setRotation(rotation);
}

GameObject* EditorController::SpawnHeld(int objectID, EditorObjectType type) {
    GameObject* tmpl = FindTemplate(objectID, static_cast<int>(type));
    if (!tmpl) return nullptr;
    // A map holds what its file may hold; past that a save could never be opened again.
    if (JsonSaveLoad* doc = JsonSaveLoad::instance.get();
        doc && doc->_Level.Objects.size() >= kMaxLevelObjects) {
        if (NoticeBanner* banner = NoticeBanner::instance.get())
            banner->Show("The map is full: it holds at most " + std::to_string(kMaxLevelObjects) +
                         " objects");
        return nullptr;
    }
    if (!tmpl->GetComponent<EditorObject>()) {
        Log::Warning("SpawnObject: template " + tmpl->name +
                     " has no EditorObject; nothing spawned");
        return nullptr;
    }
    Vector3 at =
        pointRay ? pointRay->position() + pointRay->forward() * distanceRuntime : Vector3{};
    GameObject* g =
        engine().Instantiate(*tmpl, at, Quaternion::identity(), spawnedObjectConteiner.get());
    EditorObject* eo = g->GetComponent<EditorObject>();
    eo->uid = GetNewUID();
    Hold(*eo);
    carry_ = Carry{};  // new: nothing to go back to
    return g;
}

void EditorController::CopyObject() {
    EditorObject* source = EditorObjectOf(selectableTransform.get());
    if (!source || source->isSpawnPoint()) return;
    if (_CameraEditor) _CameraEditor->PlusPositionAtCopy();
    SpawnObjectCoppy(source->objectID, source->_type, source->transform().rotation());
}

GameObject* EditorController::SpawnObjectSaved(int id, const std::string& uid, int type,
                                               Vector3 pos, Vector3 rot) {
    GameObject* tmpl = FindTemplate(id, type);
    if (!tmpl) return nullptr;
    GameObject* g = engine().Instantiate(*tmpl, spawnedObjectConteiner.get());
    if (EditorObject* eo = g->GetComponent<EditorObject>()) eo->uid = uid;
    g->transform().setLocalPosition(pos);
    g->transform().setRotation(Quaternion::Euler(rot));
    return g;
}

// ---- holding ----

void EditorController::Hold(EditorObject& object) {
    currentObjectTransform = Ref<Transform>(&object.transform());
    _editorObject = Ref<EditorObject>(&object);
    SetLayerWithParts(object.gameObject(), LayerNamed("Selected", object.gameObject().layer),
                      EditorLayers());
    object.SetActiveEditorRotation(true);
    for (Rigidbody* b : object.gameObject().GetComponentsInChildren<Rigidbody>(true))
        if (!b->isKinematic()) {
            b->setIsKinematic(true);
            frozen_.emplace_back(b);
        }
    isCurrentSpawner = object.isSpawnPoint();
    if (_EditorStateUI) _EditorStateUI->SetSliderSValue(object.applyRotationAxis);
    ShowPlacePanel();
}

void EditorController::Release() {
    for (const Ref<Rigidbody>& b : frozen_)
        if (b) {
            b->setIsKinematic(false);
            b->setVelocity({});
            b->setAngularVelocity({});
        }
    frozen_.clear();
    currentObjectTransform = nullptr;
    isCurrentSpawner = false;
}

void EditorController::PickupObject() {
    EditorObject* eo = EditorObjectOf(selectableTransform.get());
    if (!eo) return;
    Carry carry;
    if (eo->isSpawnPoint())
        carry.spawnBefore = SpawnPoseNow();
    else
        carry.before = PlacedStateOf(*eo);
    Hold(*eo);
    carry_ = carry;
}

void EditorController::PlaceObject() {
    if (!isObjectSelected()) return;
    if (!Spawner::instance || Spawner::instance->isCanPlace) {
        EditorObject* eo = _editorObject.get();
        bool spawnPoint = isCurrentSpawner;
        GameObject& g = currentObjectTransform->gameObject();
        SetLayerWithParts(g, LayerNamed(spawnPoint ? "Spawner" : "Editor", g.layer),
                          EditorLayers());
        Release();
        if (eo) {
            eo->SetActiveEditorRotation(false);
            if (!spawnPoint)
                if (JsonSaveLoad* doc = JsonSaveLoad::instance.get()) doc->AddObject(*eo);
            RecordCarry(*eo, true);
        }
        _editorObject = nullptr;
        ShowPlacePanel();
    }
    MarkNeedSave();
}

void EditorController::RotateObject(Vector3 axis, float value) {
    if (isObjectSelected() && _editorObject) _editorObject->Rotate(value, axis);
}

void EditorController::ResetDelta() {
    if (isObjectSelected() && _editorObject) _editorObject->ResetDelta();
}

void EditorController::DeleteObject() {
    if (!isObjectSelected() || isCurrentSpawner) return;
    EditorObject* eo = _editorObject.get();
    std::string uid = eo ? eo->uid : std::string();
    if (eo) RecordCarry(*eo, false);
    Discard(currentObjectTransform->gameObject());
    Release();
    ShowPlacePanel();
    if (JsonSaveLoad* doc = JsonSaveLoad::instance.get()) doc->RemoveObject(uid);
    _editorObject = nullptr;
    MarkNeedSave();
}

void EditorController::ClearMap() {
    MarkNeedSave();
    EditStep step;
    step.kind = EditKind::Clear;
    if (JsonSaveLoad* doc = JsonSaveLoad::instance.get()) {
        for (size_t i = 0; i < doc->_Level.Objects.size(); ++i)
            step.before.push_back({doc->_Level.Objects[i], static_cast<int>(i)});
        doc->ClearMap();
    }
    if (SpawnedObjects::instance) SpawnedObjects::instance->ClearMap();
    bool heldGoes = isObjectSelected() && !isCurrentSpawner;
    if (Transform* c = spawnedObjectConteiner.get()) {
        std::vector<Ref<GameObject>> children;
        for (int i = 0; i < c->childCount(); ++i)
            children.emplace_back(&c->GetChild(i)->gameObject());
        for (auto& child : children) {
            if (!child) continue;
            // Without a document the scene is the record: each object as last placed.
            if (!JsonSaveLoad::instance)
                if (EditorObject* eo = child->GetComponent<EditorObject>()) {
                    bool held = eo == _editorObject.get();
                    std::optional<PlacedState> s =
                        held && carry_ ? carry_->before : PlacedStateOf(*eo);
                    if (s) step.before.push_back(*s);
                }
            Discard(*child);
        }
    }
    if (heldGoes) {
        Release();
        _editorObject = nullptr;
        carry_.reset();
        ShowPlacePanel();
    }
    for (const PlacedState& s : step.before) step.uids.push_back(s.entry.uid);
    if (!step.before.empty()) history_.Push(std::move(step));
}

// ---- helpers ----

std::string EditorController::GetNewUID() {
    std::string uid(kUidLength, ' ');
    for (char& c : uid) c = glyphs[random().Range(0, 62)];
    return uid;
}

EditorObject* EditorController::FindPlaced(const std::string& uid) const {
    Transform* c = spawnedObjectConteiner.get();
    if (!c || uid.empty()) return nullptr;
    for (int i = 0; i < c->childCount(); ++i)
        if (EditorObject* eo = c->GetChild(i)->gameObject().GetComponent<EditorObject>();
            eo && eo->uid == uid)
            return eo;
    return nullptr;
}

void EditorController::Discard(GameObject& object) {
    // Its uid goes first, so that nothing finds it by uid before the frame ends.
    if (EditorObject* eo = object.GetComponent<EditorObject>()) eo->uid.clear();
    object.SetActive(false);
    engine().Destroy(&object);
}

LayerMask EditorController::EditorLayers() const {
    return engine().layers().GetMask({"Selected", "Editor", "Spawner"});
}

int EditorController::LayerNamed(const char* name, int fallback) const {
    int layer = engine().layers().NameToLayer(name);
    return layer >= 0 ? layer : fallback;
}

void EditorController::MarkNeedSave() {
    if (UIController* ui = UIController::instance.get()) ui->isNeedSave = true;
}

void EditorController::ShowPlacePanel() {
    if (_EditorStateUI) _EditorStateUI->OpenPlace();
}

}  // namespace ty
