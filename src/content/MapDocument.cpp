#include "content/MapDocument.h"

#include "content/EditorCatalogue.h"
#include "game/editor/EditorController.h"
#include "game/editor/Spawner.h"
#include "game/maps/JsonSaveLoad.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"

namespace ty::content {
namespace {

bool HoldsTag(const Transform& t, const char* tag) {
    if (t.gameObject().tag == tag) return true;
    for (int i = 0; i < t.childCount(); ++i)
        if (HoldsTag(*t.GetChild(i), tag)) return true;
    return false;
}

bool SceneHoldsTag(Engine& e, const char* tag) {
    for (const auto& root : e.activeScene().roots())
        if (HoldsTag(root->transform(), tag)) return true;
    return false;
}

// Built this frame, so no Awake has claimed an instance yet: look the scene through.
bool SceneHoldsEditor(Engine& e) {
    for (EditorController* c : e.FindObjectsOfType<EditorController>(true))
        if (!c->gameObject().isTemplate()) return true;
    return false;
}

}  // namespace

void MapDocument(Engine& e, Spawner& spawner) {
    if (!SceneHoldsTag(e, "SpawnerConteiner"))
        e.CreateGameObject("SpawnedConteiner")->tag = "SpawnerConteiner";
    if (!SceneHoldsEditor(e)) {
        auto* editor = e.CreateGameObject("EditorController")->AddComponent<EditorController>();
        std::vector<EditorTemplateRecord> records;
        for (const CatalogueEntry& c : EditorCatalogue(e))
            records.push_back({c.id, static_cast<EditorObjectType>(c.type), c.name,
                               c.templateObject, c.applyRotationAxis, c.isConnectToHitPoint});
        editor->AddTemplates(records);
    }
    // Over the spawn point's shoulder, looking down the way it faces.
    GameObject* cam = e.CreateGameObject("ThumbnailCamera", &spawner.transform());
    cam->transform().setLocalPosition({0, 4.5f, -6.5f});
    cam->transform().setLocalRotation(Quaternion::Euler(28, 0, 0));
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 62;
    camera->setEnabled(false);
    spawner._ScreenShootCamera = Ref<GameObject>(cam);

    auto* doc = e.CreateGameObject("JsonSaveLoad")->AddComponent<JsonSaveLoad>();
    doc->sceneName = e.activeScene().name();
}

}  // namespace ty::content
