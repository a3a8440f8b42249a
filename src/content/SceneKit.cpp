#include "content/SceneKit.h"

#include <algorithm>

#include "content/GameInterface.h"
#include "content/GameLayers.h"
#include "content/Humanoid.h"
#include "content/MapDocument.h"
#include "content/MapNotices.h"
#include "content/ServiceObjects.h"
#include "content/UiKit.h"
#include "content/VoxelKit.h"
#include "game/editor/SpawnedObjects.h"
#include "game/editor/Spawner.h"
#include "game/flow/FinalPosition.h"
#include "game/flow/GameManager.h"
#include "game/flow/InterfaceSounds.h"
#include "game/flow/UIController.h"
#include "game/player/CameraOrbit.h"
#include "game/player/TouchInputLink.h"
#include "platform/core/Core.h"
#include "platform/movement/InputAdapters.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/ui/Ui.h"

namespace ty::content {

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

void MapManagers(Engine& e, Vector3 spawnPosition, Quaternion spawnRotation, OrbitView orbitView) {
    e.CreateGameObject("InterfaceSounds")->AddComponent<InterfaceSounds>();
    VoxelWorld(e);
    GameObject* spawnObj = e.CreateGameObject("Spawner");
    spawnObj->tag = "Spawner";
    spawnObj->layer = GameLayer(e, "Spawner");
    spawnObj->transform().setPosition(spawnPosition);
    spawnObj->transform().setRotation(spawnRotation);
    auto* spawner = spawnObj->AddComponent<Spawner>();
    for (GameObject* t : CharacterTemplates(e))
        spawner->_CharacterTemplates.push_back(Ref<GameObject>(t));
    auto* ownCollider = spawnObj->AddComponent<BoxCollider>();
    ownCollider->setSize({1, 2, 1});
    ownCollider->setCenter({0, 1, 0});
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

    e.CreateGameObject("SpawnedObjects")->AddComponent<SpawnedObjects>();
    BuildGameInterface(e);
    BuildServices(e);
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

    GameObject* editorCam = e.CreateGameObject("EditorCamera");
    editorCam->AddComponent<Camera>()->depth = 2;
    editorCam->SetActive(false);

    // After whatever else may bring its own editor parts, and before the game manager,
    // so the map (and its spawn point) is open when the character first spawns.
    MapDocument(e, *spawner);
    GameObject* gmObj = e.CreateGameObject("GameManager");
    auto* gm = gmObj->AddComponent<GameManager>();
    gm->orbitRagdollCamera = Ref<GameObject>(orbitObj);
    gm->editorCamera = Ref<GameObject>(editorCam);
    gm->_FinalPosition = Ref<FinalPosition>(final);
    final->_camera = Ref<Transform>(&orbitCam->transform());
}

}  // namespace ty::content
