#pragma once
// A small editing world for editor tests: the object container, the view ray
// on a fly camera 10 m behind the origin looking along +Z, a ground slab whose
// top is y = 0, the spawn point's editor parts, the map document, the editor
// interface's flags and two templates: a crate (kind 0, id 1; turns about Y
// only; a lid child with its own collider) and a walker (kind 1, id 1; turns
// about every axis and slides along the ground).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/editor/CameraEditor.h"
#include "game/editor/EditorController.h"
#include "game/editor/EditorObject.h"
#include "game/editor/EditorStateUI.h"
#include "game/editor/SpawnedObjects.h"
#include "game/editor/Spawner.h"
#include "game/flow/UIController.h"
#include "game/maps/JsonSaveLoad.h"
#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace ty::testing {

inline constexpr int kSelected = 11, kEditor = 12, kSpawner = 13;

struct EditorScene {
    EditorController* ctl = nullptr;
    EditorStateUI* panels = nullptr;
    JsonSaveLoad* doc = nullptr;
    CameraEditor* cam = nullptr;
    Transform* container = nullptr;
    Transform* eye = nullptr;
    GameObject* crate = nullptr;
    GameObject* walker = nullptr;
    EditorObject* spawnPoint = nullptr;

    static GameObject* Template(Engine& e, const char* name, bool withChild) {
        GameObject* t = e.templates().Create(name);
        t->AddComponent<BoxCollider>();
        GameObject* marker = e.CreateGameObject("RotationMarker", &t->transform());
        marker->SetActive(false);
        auto* eo = t->AddComponent<EditorObject>();
        eo->EditorRotation = Ref<GameObject>(marker);
        if (withChild) {
            GameObject* lid = e.CreateGameObject("Lid", &t->transform());
            lid->layer = kEditor;
            lid->transform().setLocalPosition({0, 1, 0});
            lid->AddComponent<BoxCollider>();
        }
        return t;
    }

    // Into the active scene, after `spawner` (tag, layer and collider are added here).
    void Build(Engine& e, Spawner& spawner, bool withDocument = true) {
        e.layers().Register(kSelected, "Selected");
        e.layers().Register(kEditor, "Editor");
        e.layers().Register(kSpawner, "Spawner");
        PhysicsWorld::Get(e).setGravity({0, 0, 0});

        GameObject& s = spawner.gameObject();
        s.tag = "Spawner";
        s.layer = kSpawner;
        s.AddComponent<BoxCollider>();
        spawnPoint = s.AddComponent<EditorObject>();
        spawnPoint->applyRotationAxis = {0, 1, 0};

        GameObject* ground = e.CreateGameObject("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->setSize({200, 1, 200});

        GameObject* box = e.CreateGameObject("Placed");
        box->tag = "SpawnerConteiner";
        container = &box->transform();

        if (withDocument) doc = e.CreateGameObject("SaveLoad")->AddComponent<JsonSaveLoad>();

        GameObject* camObj = e.CreateGameObject("EditorCamera");
        camObj->transform().setPosition({0, 2, -10});
        cam = camObj->AddComponent<CameraEditor>();
        eye = &camObj->transform();

        panels = e.CreateGameObject("EditorUI")->AddComponent<EditorStateUI>();

        crate = Template(e, "Crate", true);
        walker = Template(e, "Walker", false);

        GameObject* c = e.CreateGameObject("Editor");
        ctl = c->AddComponent<EditorController>();
        ctl->_CameraEditor = Ref<CameraEditor>(cam);
        ctl->_EditorStateUI = Ref<EditorStateUI>(panels);
        ctl->pointRay = Ref<Transform>(eye);
        ctl->_LayerMask = e.layers().GetMask({"Editor", "Spawner"});
        ctl->_LayerMaskPlace = e.layers().GetMask({"Default"});
        ctl->distance = 50;
        ctl->speedMoveGOInEditor = 1000;  // held objects land on their target each step
        ctl->AddTemplates({{1, EditorObjectType::object_place, "Crate", crate, {0, 1, 0}, false},
                           {1, EditorObjectType::enemy, "Walker", walker, {1, 1, 1}, true}});
    }

    // The view ray's origin such that a held object hangs at `p`.
    void AimAt(Vector3 p) const { eye->setPosition(p - eye->forward() * ctl->distanceRuntime); }

    // Picks up `object` as if the view ray rested on it.
    void PickUp(EditorObject& object) const {
        ctl->SetSelectable(&object.transform());
        ctl->PickupObject();
    }

    // Spawns a crate (or walker) held at `p`, then places it; the new object.
    EditorObject* Place(Vector3 p, EditorObjectType type = EditorObjectType::object_place) const {
        AimAt(p);
        ctl->SpawnObject(1, type);
        EditorObject* eo = ctl->heldObject();
        ctl->PlaceObject();
        return eo;
    }

    // Live placed objects (not being destroyed), in container order.
    std::vector<EditorObject*> Placed() const {
        std::vector<EditorObject*> out;
        for (int i = 0; i < container->childCount(); ++i) {
            GameObject& g = container->GetChild(i)->gameObject();
            if (auto* eo = g.GetComponent<EditorObject>(); eo && g.activeSelf() && !eo->uid.empty())
                out.push_back(eo);
        }
        return out;
    }
};

// A map scene with a spawner, the registry and the interface controller, and no
// game manager: the spawner stays out of editor mode, so tests set isCanPlace.
struct EditorFixture : ::testing::Test {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(11);
    Engine& e = *engine;
    Spawner* spawner = nullptr;
    SpawnedObjects* registry = nullptr;
    UIController* ui = nullptr;
    EditorScene scene;

    virtual bool withDocument() const { return true; }

    void SetUp() override {
        e.RegisterScene("Map", [this](Engine& en) {
            spawner = en.CreateGameObject("Spawner")->AddComponent<Spawner>();
            registry = en.CreateGameObject("SpawnedObjects")->AddComponent<SpawnedObjects>();
            ui = en.CreateGameObject("UI")->AddComponent<UIController>();
        });
        e.LoadSceneNow("Map");
        scene.Build(e, *spawner, withDocument());
        spawner->isCanPlace = true;
        e.Frame(1.0 / 60.0);
    }
    void TearDown() override { engine.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(1.0 / 60.0);
    }
    const std::vector<ObjectSpawned>& Entries() const { return scene.doc->_Level.Objects; }
};

inline void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
// Same rotation (q and -q alike).
inline void ExpectSameRotation(Quaternion a, Quaternion b, float tol = 1e-4f) {
    EXPECT_NEAR(std::abs(Quaternion::Dot(a, b)), 1.0f, tol);
}

}  // namespace ty::testing
