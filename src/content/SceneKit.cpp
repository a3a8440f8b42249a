#include "content/SceneKit.h"

#include <algorithm>

#include "content/CarDriving.h"
#include "content/Cars.h"
#include "content/EditorCatalogue.h"
#include "content/GameInterface.h"
#include "content/GameLayers.h"
#include "content/Humanoid.h"
#include "content/MapNotices.h"
#include "content/ReplayPanel.h"
#include "content/ServiceObjects.h"
#include "content/ShopInterface.h"
#include "content/UiKit.h"
#include "content/VoxelKit.h"
#include "content/Weapons.h"
#include "game/editor/CameraEditor.h"
#include "game/editor/EditorController.h"
#include "game/editor/EditorDesktopControls.h"
#include "game/editor/EditorObject.h"
#include "game/editor/EditorStateUI.h"
#include "game/editor/SpawnedObjects.h"
#include "game/editor/Spawner.h"
#include "game/flow/CameraListener.h"
#include "game/flow/FinalPosition.h"
#include "game/flow/GameManager.h"
#include "game/flow/InterfaceSounds.h"
#include "game/flow/UIController.h"
#include "game/maps/JsonSaveLoad.h"
#include "game/maps/LevelModifiedList.h"
#include "game/player/CameraOrbit.h"
#include "game/player/TouchInputLink.h"
#include "game/replay/ReplayRecorder.h"
#include "platform/core/Core.h"
#include "platform/movement/InputAdapters.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/ui/Ui.h"

namespace ty::content {

// The collider and the mesh both take `size` directly and the transform's scale is left alone, so
// a child hung on a block is not stretched. No Rigidbody is added, which keeps the block static.
GameObject* Block(Engine& e, const std::string& name, Vector3 position, Vector3 size, Color color,
                  Quaternion rotation, Transform* parent) {
    GameObject* g = e.CreateGameObject(name, parent);
    g->transform().setPosition(position);
    g->transform().setRotation(rotation);
    auto* box = g->AddComponent<BoxCollider>();
    box->setSize(size);
    g->AddComponent<MeshFilter>(Primitives::Box(size, color));
    g->AddComponent<MeshRenderer>();
    return g;
}

GameObject* Slab(Engine& e, const std::string& name, Vector3 from, Vector3 to, float width,
                 float floorY, Color color, Transform* parent) {
    const Vector3 run = to - from;
    const float length = run.magnitude();
    const Quaternion rotation = Quaternion::LookRotation(run / length);
    const Vector3 normal = rotation * Vector3::up();
    const float thickness = (std::max(from.y, to.y) - floorY) / normal.y + 0.1f;
    const Vector3 centre = (from + to) * 0.5f - normal * (0.5f * thickness);
    return Block(e, name, centre, {width, thickness, length}, color, rotation, parent);
}

void Stairs(Engine& e, const std::string& name, Vector3 top, Vector3 forward, int steps, float rise,
            float tread, float width, float floorY, Color color, Transform* parent) {
    const Quaternion rotation = Quaternion::LookRotation(forward);
    for (int i = 0; i < steps; ++i) {
        const float y = top.y - rise * float(i + 1);
        const Vector3 mid = top + forward * (tread * (float(i) + 0.5f));
        Block(e, name, {mid.x, 0.5f * (y + floorY), mid.z}, {width, y - floorY, tread}, color,
              rotation, parent);
    }
}

void MapEnvironment(Engine& e) {
    PhysicsWorld& world = PhysicsWorld::Get(e);
    world.SetLayerCollision(CharacterLayer(e), GameLayer(e, "Ragdoll"), false);
    GameObject* sun = e.CreateGameObject("Sun");
    sun->transform().setRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>();
}

namespace {

// A flat square frame around an object's foot, shown while the editor holds it.
GameObject* RotationMarker(Engine& e, Transform* parent, float size) {
    GameObject* m = e.CreateGameObject("EditorRotation", parent);
    const Color c = Color::FromHex(0xF5B82E);
    const float t = 0.08f, h = 0.5f * size;
    const Vector3 bars[4][2] = {{{0, 0.04f, h}, {size, 0.04f, t}},
                                {{0, 0.04f, -h}, {size, 0.04f, t}},
                                {{h, 0.04f, 0}, {t, 0.04f, size}},
                                {{-h, 0.04f, 0}, {t, 0.04f, size}}};
    for (const auto& b : bars) {
        GameObject* bar = e.CreateGameObject("Bar", &m->transform());
        bar->transform().setLocalPosition(b[0]);
        bar->AddComponent<MeshFilter>(Primitives::Box(b[1], c));
        bar->AddComponent<MeshRenderer>()->material.emission = 0.4f;
    }
    m->SetActive(false);
    return m;
}

// The fly camera: a small sphere that floats (no gravity, never turns) and
// passes through everything: bumping into props would push and break them, and
// flying through a wall is what an editor camera is for. Its child is the view
// that turns.
GameObject* EditorCameraRig(Engine& e, CameraEditor** out) {
    GameObject* rig = e.CreateGameObject("EditorCamera");
    const int layer = GameLayer(e, "EditorCamera");
    rig->layer = layer;
    PhysicsWorld& world = PhysicsWorld::Get(e);
    for (int other = 0; other < 32; ++other) world.SetLayerCollision(layer, other, false);
    auto* body = rig->AddComponent<Rigidbody>();
    body->setUseGravity(false);
    body->setConstraints(kFreezeRotation);
    rig->AddComponent<SphereCollider>()->setRadius(0.3f);
    GameObject* view = e.CreateGameObject("Camera", &rig->transform());
    view->AddComponent<Camera>()->depth = 2;
    auto* fly = rig->AddComponent<CameraEditor>();
    fly->Camera = Ref<Transform>(&view->transform());
    fly->_Body = Ref<Rigidbody>(body);
    fly->moveSpeed = 10.0f;
    rig->SetActive(false);
    *out = fly;
    return rig;
}

// The editor of a map scene: the container of placed objects, the controller
// with the catalogue's templates and its desktop keys.
void MapEditor(Engine& e, CameraEditor& fly, EditorStateUI* panels) {
    GameObject* container = e.CreateGameObject("SpawnedObjectConteiner");
    container->tag = "SpawnerConteiner";
    GameObject* obj = e.CreateGameObject("EditorController");
    auto* editor = obj->AddComponent<EditorController>();
    editor->_CameraEditor = Ref<CameraEditor>(&fly);
    editor->_EditorStateUI = Ref<EditorStateUI>(panels);
    editor->pointRay = fly.Camera;
    // Props put their colliders on "Default" (PropVoxel), so the ground and walls are in
    // the selection mask too; they hide what lies behind them.
    editor->_LayerMask = e.layers().GetMask({"Default", "Editor", "Spawner"});
    editor->_LayerMaskPlace = e.layers().GetMask({"Default", "Editor"});
    editor->distance = 50.0f;
    editor->speedMoveGOInEditor = 10.0f;
    std::vector<EditorTemplateRecord> records;
    for (const CatalogueEntry& c : EditorCatalogue(e))
        records.push_back({c.id, static_cast<EditorObjectType>(c.type), c.name, c.templateObject,
                           c.applyRotationAxis, c.isConnectToHitPoint});
    editor->AddTemplates(records);
    // Each template gets its frame once; the templates outlive the scene.
    for (const EditorTemplateRecord& r : records)
        if (auto* eo = r.templateObject->GetComponent<EditorObject>(); eo && !eo->EditorRotation)
            eo->EditorRotation =
                Ref<GameObject>(RotationMarker(e, &r.templateObject->transform(), 1.4f));
    auto* keys = obj->AddComponent<EditorDesktopControls>();
    keys->camera = Ref<CameraEditor>(&fly);
    keys->panels = Ref<EditorStateUI>(panels);
}

// The thumbnail camera: off, behind and above the spawn point, looking past it.
GameObject* ScreenShootCamera(Engine& e, Vector3 spawn, Quaternion facing) {
    GameObject* g = e.CreateGameObject("ScreenShootCamera");
    const Vector3 forward = facing * Vector3::forward();
    const Vector3 at = spawn - forward * 9.0f + Vector3{0, 7.0f, 0};
    g->transform().setPosition(at);
    g->transform().setRotation(Quaternion::LookRotation((spawn + forward * 8.0f) - at));
    g->AddComponent<Camera>()->fieldOfView = 65.0f;
    g->SetActive(false);
    return g;
}

}  // namespace

void MapManagers(Engine& e, Vector3 spawnPosition, Quaternion spawnRotation, OrbitView orbitView) {
    e.CreateGameObject("InterfaceSounds")->AddComponent<InterfaceSounds>();
    e.CreateGameObject("AudioListener")->AddComponent<CameraListener>();
    VoxelWorld(e);
    GameObject* spawnObj = e.CreateGameObject("Spawner");
    spawnObj->tag = "Spawner";
    spawnObj->layer = GameLayer(e, "Spawner");
    spawnObj->transform().setPosition(spawnPosition);
    spawnObj->transform().setRotation(spawnRotation);
    auto* spawner = spawnObj->AddComponent<Spawner>();
    for (GameObject* t : CharacterTemplates(e))
        spawner->_CharacterTemplates.push_back(Ref<GameObject>(t));
    AddWeaponTemplates(e, *spawner);
    AddCarTemplates(e, *spawner);
    // The editor picks the spawn point by its pad: what the view ray hits is what shows.
    auto* ownCollider = spawnObj->AddComponent<BoxCollider>();
    ownCollider->setSize({1.2f, 0.3f, 1.2f});
    ownCollider->setCenter({0, 0.15f, 0});
    spawner->ownCollider = Ref<Collider>(ownCollider);
    spawner->_LayerMask = e.layers().GetMask({"Default", "Selected", "Editor"});
    spawner->castSize = {1.2f, 1.9f, 1.2f};
    GameObject* pivot = e.CreateGameObject("SpawnArea", &spawnObj->transform());
    pivot->transform().setLocalPosition({0, 1.05f, 0});
    spawner->pivotCast = Ref<Transform>(&pivot->transform());
    // Editor marker: a pad with an arrow, green while the area is free, red when blocked.
    GameObject* view = e.CreateGameObject("EditorView", &spawnObj->transform());
    GameObject* arrow = e.CreateGameObject("Arrow", &view->transform());
    arrow->transform().setLocalPosition({0, 0.05f, 0.4f});
    arrow->AddComponent<MeshFilter>(
        Primitives::Box({0.15f, 0.05f, 0.6f}, Color::FromHex(0xFFFFFF)));
    arrow->AddComponent<MeshRenderer>();
    auto pad = [&](const char* name, Color c) {
        GameObject* p = e.CreateGameObject(name, &view->transform());
        p->transform().setLocalPosition({0, 0.02f, 0});
        p->AddComponent<MeshFilter>(Primitives::Box({1.2f, 0.04f, 1.2f}, c));
        p->AddComponent<MeshRenderer>();
        return Ref<GameObject>(p);
    };
    spawner->activePlace = pad("ActivePlace", Color::FromHex(0x2ECC71));
    spawner->unactivePlace = pad("UnactivePlace", Color::FromHex(0xE74C3C));
    spawner->activePlace->SetActive(false);
    spawner->editorView = Ref<GameObject>(view);
    // The spawn point is the editor's object 0: moved and turned about Y, never copied.
    auto* spawnEdit = spawnObj->AddComponent<EditorObject>();
    spawnEdit->objectID = 0;
    spawnEdit->applyRotationAxis = {0, 1, 0};
    spawnEdit->EditorRotation = Ref<GameObject>(RotationMarker(e, &spawnObj->transform(), 1.6f));
    spawner->_ScreenShootCamera =
        Ref<GameObject>(ScreenShootCamera(e, spawnPosition, spawnRotation));

    e.CreateGameObject("SpawnedObjects")->AddComponent<SpawnedObjects>();
    UIController* ui = BuildGameInterface(e);
    BuildServices(e);
    LevelModifiedList::Ensure(e);
    ReplayRecorder::Ensure(e);
    BuildReplayPanel(e);

    CameraEditor* fly = nullptr;
    GameObject* editorCam = EditorCameraRig(e, &fly);
    Transform* panel = ui->transform().FindDeep("PanelEditor");
    MapEditor(e, *fly, panel ? panel->gameObject().GetComponent<EditorStateUI>() : nullptr);
    // Opened before the game manager spawns the character, so it starts on the saved spawn.
    auto* document = e.CreateGameObject("JsonSaveLoad")->AddComponent<JsonSaveLoad>();
    document->sceneName = e.activeScene().name();
    BuildMapNotices(e);

    GameObject* marker = e.CreateGameObject("FinalPosition");
    auto* final = marker->AddComponent<FinalPosition>();
    GameObject* canvas = e.CreateGameObject("Canvas", &marker->transform());
    canvas->transform().setLocalPosition({0, 1.7f, 0});
    auto* board = canvas->AddComponent<Canvas>();
    board->renderMode = Canvas::RenderMode::WorldSpace;
    board->worldScale = 0.004f;
    canvas->AddComponent<RectTransform>()->sizeDelta = {620, 250};
    ui::PanelLook(canvas, ui::palette::kPanel, 40);
    Text* distance =
        ui::Label(e, "DistanceText", canvas, "DISTANCE 0 m", 70, {0.5f, 1}, {600, 110}, {0, -70});
    Text* bonus = ui::Label(e, "ScoreText", canvas, "+ 0", 80, {0.5f, 0}, {600, 110}, {0, 70});
    bonus->color = ui::palette::kYellow;
    GameObject* line = e.CreateGameObject("Line", &marker->transform());
    line->transform().setLocalPosition({0, 0.6f, 0});
    line->AddComponent<MeshFilter>(Primitives::Box({0.08f, 1.2f, 0.08f}, Color::FromHex(0xF1C40F)));
    line->AddComponent<MeshRenderer>()->material.emission = 0.5f;
    canvas->SetActive(false);
    line->SetActive(false);
    final->_canvas = Ref<GameObject>(canvas);
    final->line = Ref<GameObject>(line);
    final->distanceLabel = Ref<Text>(distance);
    final->scoreLabel = Ref<Text>(bonus);

    GameObject* orbitObj = e.CreateGameObject("OrbitRagdollCamera");
    auto* orbit = orbitObj->AddComponent<CameraOrbit>();
    // The same look input as the character's rig: look area, right-mouse drag, right stick.
    auto* orbitInput = orbitObj->AddComponent<CameraInputAdapter>();
    orbitInput->isMobile = true;
    orbit->input = Ref<CameraInputAdapter>(orbitInput);
    orbitObj->AddComponent<TouchInputLink>()->cameraInput = Ref<CameraInputAdapter>(orbitInput);
    // By default the camera sits 5 m back and 1.2 m up: looking up much more would take it
    // under the ground the ragdoll lies on.
    orbit->minPitch = -5.0f;
    orbit->maxPitch = 70.0f;
    GameObject* look = e.CreateGameObject("CamLook", &orbitObj->transform());
    GameObject* orbitCam = e.CreateGameObject("Camera", &look->transform());
    orbitCam->transform().setLocalPosition(orbitView.offset);
    orbitCam->transform().setLocalRotation(Quaternion::Euler(orbitView.pitchDegrees, 0, 0));
    orbitCam->AddComponent<Camera>()->depth = 1;
    orbit->camLook = Ref<Transform>(&look->transform());
    orbitObj->SetActive(false);

    GameObject* gmObj = e.CreateGameObject("GameManager");
    auto* gm = gmObj->AddComponent<GameManager>();
    gm->orbitRagdollCamera = Ref<GameObject>(orbitObj);
    gm->carCamera = Ref<GameObject>(CarCameraRig(e));
    gm->editorCamera = Ref<GameObject>(editorCam);
    gm->_FinalPosition = Ref<FinalPosition>(final);
    final->_camera = Ref<Transform>(&orbitCam->transform());
}

}  // namespace ty::content
