#pragma once
// The level editor of a map scene. While the game is in the Editor state the
// player looks at an object through the fly camera's view ray (`pointRay`) to
// select it, picks it up, carries it `distanceRuntime` metres in front of the
// camera (or slides it along surfaces), turns it with the sliders, places it,
// copies it, deletes it, spawns new ones from the shop, or clears the map.
//
// Placed objects are children of the container tagged "SpawnerConteiner" and
// carry an EditorObject on their root; the spawn point carries one with id 0
// and may be moved and turned but never copied or deleted. A held object sits
// on the layer "Selected"; placed objects on "Editor", the spawn point on
// "Spawner". A blocked spawn area (Spawner::isCanPlace) refuses placements.
// A held object's bodies are kinematic while it is carried, so it neither
// falls nor gathers speed; released, it starts at rest.
//
// Every placement, deletion and clearing goes at once into the open map
// document (JsonSaveLoad, when there is one), marks the map as changed
// (UIController::isNeedSave) and is one step of the undo history.
//
// Selection and following run in the physics step; the operations run from
// interface callbacks between steps. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "game/editor/EditHistory.h"
#include "game/maps/LevelDocument.h"
#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"

namespace ty {

class CameraEditor;
class EditorObject;
class EditorStateUI;
class Rigidbody;

// One spawnable template as the map scenes list them.
struct EditorTemplateRecord {
    int id = 0;
    EditorObjectType type = EditorObjectType::object_place;
    std::string name;
    GameObject* templateObject = nullptr;
    Vector3 applyRotationAxis;
    bool isConnectToHitPoint = false;
};

class EditorController : public Behaviour<EditorController> {
public:
    static inline SceneSingleton<EditorController> instance;
    static constexpr const char* glyphs =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr int kUidLength = 15;
    // Metres a surface ray skips past a part of the held object before it looks again.
    static constexpr float kLookThrough = 0.01f;

    struct ObjectInfo {
        int id = 0;
        Ref<GameObject> templateObject;
    };
    using EnemyInfo = ObjectInfo;

    Ref<CameraEditor> _CameraEditor;
    Ref<EditorStateUI> _EditorStateUI;
    // What the selection ray hits; a hit without an EditorObject (the ground
    // in front of an object) selects nothing.
    LayerMask _LayerMask;
    LayerMask _LayerMaskPlace;  // what a held object slides along (never itself)
    Ref<Transform> pointRay;
    float distance = 30.0f;  // selection ray length, metres
    float distanceRuntime = 8.0f;
    float speedMoveGOInEditor = 10.0f;  // fraction of the gap closed per second
    Ref<Transform> spawnedObjectConteiner;
    Ref<Transform> currentObjectTransform;
    Ref<Transform> selectableTransform;
    bool isActiveRay = true;
    bool isCurrentSpawner = false;
    std::vector<ObjectInfo> _ObjectsInfo;
    std::vector<EnemyInfo> _EnemysInfo;

    // Finds the container.
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void VisitRefs(RefRemapper& r) override;

    // Gives each template an EditorObject from its record (on the layer "Editor", with the
    // parts that share its layer) and lists
    // it under its kind; records without a template or of another kind are skipped.
    void AddTemplates(const std::vector<EditorTemplateRecord>& records);
    // The first template of that kind and id, or null.
    GameObject* FindTemplate(int objectID, int type) const;

    // Places what is held (or tries to), then spawns.
    void SpawnObject(int objectID, EditorObjectType type);
    // A new held object from the template, unturned; an unknown kind or id does nothing.
    void FindObject(int objectID, EditorObjectType type);
    void CopyObject();
    // As FindObject, then turned to the world rotation `rotation`.
    void SpawnObjectCoppy(int objectID, EditorObjectType type, Quaternion rotation);
    void PickupObject();
    // Refused (the object stays held) while the spawn area is blocked.
    void PlaceObject();
    // `axis` is right, up or forward; `value` the slider's.
    void RotateObject(Vector3 axis, float value);
    void ResetDelta();
    // Never the spawn point.
    void DeleteObject();
    // Every placed object goes; the spawn point stays.
    void ClearMap();
    bool isObjectSelected() const { return static_cast<bool>(currentObjectTransform); }
    // 15 glyphs drawn from the engine's seeded random source.
    std::string GetNewUID();
    void SetSelectable(Transform* node);
    // From the map loader: a placed object with its saved uid and pose, recorded nowhere.
    // Null for an unknown kind or id.
    GameObject* SpawnObjectSaved(int id, const std::string& uid, int type, Vector3 pos,
                                 Vector3 rot);

    // The held object's component, or null.
    EditorObject* heldObject() const { return _editorObject.get(); }
    // The placed object (a child of the container) carrying `uid`, or null.
    EditorObject* FindPlaced(const std::string& uid) const;

    // ---- undo and redo ----
    // Undoing while an object is held first puts it down, which is itself the step
    // undone: the carried object goes back where it was picked up, or away when it
    // was new, as a player who regrets the carry expects. When the spawn area refuses
    // to put it down, the undo is refused too. Redo is refused while an object is
    // held: putting it down is a new edit, which would drop what could be redone.
    bool Undo();
    bool Redo();
    // A new document has no past (the map loader calls it).
    void ForgetHistory();
    const EditHistory& history() const { return history_; }
    // Starts an empty history keeping at most `depth` steps.
    void SetHistoryDepth(size_t depth) { history_ = EditHistory(depth); }

private:
    struct Carry {
        EditKind kind = EditKind::Move;
        std::optional<PlacedState> before;
        std::optional<SpawnPose> spawnBefore;
    };

    GameObject* SpawnHeld(int objectID, EditorObjectType type);
    void Hold(EditorObject& object);
    void Release();
    // Gone at once for the editor, destroyed at the end of the frame.
    void Discard(GameObject& object);
    int LayerNamed(const char* name, int fallback) const;
    LayerMask EditorLayers() const;
    void MarkNeedSave();
    void ShowPlacePanel();

    // The map's record of `object` now: its document entry, or, without a document,
    // what the entry would be. Empty for an object the document does not list.
    std::optional<PlacedState> PlacedStateOf(const EditorObject& object) const;
    std::optional<SpawnPose> SpawnPoseNow() const;
    void RecordCarry(const EditorObject& object, bool placed);
    void Apply(const EditStep& step, bool forward);

    Ref<EditorObject> _editorObject;
    // The bodies of the held object, kinematic while it is carried.
    std::vector<Ref<Rigidbody>> frozen_;
    std::optional<Carry> carry_;
    EditHistory history_;
};

}  // namespace ty
