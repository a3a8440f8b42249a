#pragma once
// A minimal map scene for game-flow tests: a spawner with one character
// template (controller, animation, a three-body ragdoll), the registry, the
// interface controller, the end marker and the game manager.
#include <gtest/gtest.h>

#include <memory>

#include "game/editor/SpawnedObjects.h"
#include "game/editor/Spawner.h"
#include "game/flow/FinalPosition.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIController.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerController.h"
#include "game/ragdoll/CharacterPart.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Core.h"
#include "platform/io/SettingsStore.h"
#include "platform/movement/WalkerController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ty::testing {

struct GameFixture : ::testing::Test {
    SettingsStore settings;  // memory only
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(7);
    Engine& e = *engine;
    GameObject* characterTemplate = nullptr;
    GameManager* gm = nullptr;
    Spawner* spawner = nullptr;
    SpawnedObjects* registry = nullptr;
    UIController* ui = nullptr;
    FinalPosition* final = nullptr;

    static AnimationClip Clip(const std::string& name, float length, bool loop) {
        AnimationClip c;
        c.name = name;
        c.length = length;
        c.loop = loop;
        // One key holds the pelvis at its identity rotation for the whole clip, so a clip differs
        // from the others only in name, length and looping.
        c.AddRotationKey("Pelvis", 0.0f, Quaternion::identity());
        return c;
    }

    // Gravity off and no drag, so tests set the ragdoll's speed directly.
    GameObject* BuildCharacter() {
        GameObject* root = e.templates().Create("Character");
        root->tag = "Player";
        auto* pc = root->AddComponent<PlayerController>();
        auto* rb = root->AddComponent<Rigidbody>();
        rb->setIsKinematic(true);
        auto* walker = root->AddComponent<WalkerController>();
        pc->_WalkerController = Ref<WalkerController>(walker);
        auto* anim = root->AddComponent<AnimationPlayer>();
        for (const char* n : {"Idle", "Walk", "JumpUp", "Fall", "inCar"})
            anim->AddState(n, Clip(n, 1.0f, true));
        for (const char* n : {"Kick", "Punch"}) anim->AddState(n, Clip(n, 0.6f, false));
        auto* pa = root->AddComponent<PlayerAnimation>();
        pa->_AnimationPlayer = Ref<AnimationPlayer>(anim);
        pc->_playerAnimation = Ref<PlayerAnimation>(pa);

        GameObject* rag = e.CreateGameObject("Ragdoll", &root->transform());
        auto* rc = rag->AddComponent<RagdollController>();
        rc->_playerForward = Ref<Transform>(&root->transform());
        pc->_RagdollController = Ref<RagdollController>(rc);
        Transform* parent = &rag->transform();
        for (int i = 0; i < 3; ++i) {
            GameObject* part = e.CreateGameObject(i == 0 ? "Pelvis" : "Part", parent);
            part->tag = "RagdollPart";  // as on every character: parts never crack on each other
            part->transform().setLocalPosition({0, i == 0 ? 1.0f : 0.4f, 0});
            auto* body = part->AddComponent<Rigidbody>();
            body->setIsKinematic(true);
            body->setUseGravity(false);
            body->setDrag(0);
            body->setAngularDrag(0);
            part->AddComponent<BoxCollider>();
            auto* cp = part->AddComponent<CharacterPart>();
            cp->partId = i;
            rc->_Bodies.push_back(Ref<Rigidbody>(body));
            rc->_CharacterParts.push_back(Ref<CharacterPart>(cp));
            if (i == 0) rc->plevis = Ref<Transform>(&part->transform());
            parent = &part->transform();
        }
        return root;
    }

    void SetUp() override {
        e.SetSettings(&settings);
        // Done before the map is loaded, so no body ever feels gravity.
        PhysicsWorld::Get(e).setGravity({0, 0, 0});
        characterTemplate = BuildCharacter();
        // The builder captures this and runs on each load of "Map", so loading it again points the
        // fixture's pointers at the new objects. The template is made outside it and is shared by
        // all loads.
        e.RegisterScene("Map", [this](Engine& en) {
            GameObject* s = en.CreateGameObject("Spawner");
            s->transform().setPosition({0, 0, 0});
            spawner = s->AddComponent<Spawner>();
            spawner->_CharacterTemplates.push_back(Ref<GameObject>(characterTemplate));
            registry = en.CreateGameObject("SpawnedObjects")->AddComponent<SpawnedObjects>();
            GameObject* uiObj = en.CreateGameObject("UI");
            ui = uiObj->AddComponent<UIController>();
            auto label = [&](const char* n) {
                return Ref<Text>(en.CreateGameObject(n, &uiObj->transform())->AddComponent<Text>());
            };
            ui->scoreText = label("Score");
            ui->highScoreText = label("High");
            GameObject* popups = en.CreateGameObject("Popups", &uiObj->transform());
            auto* sd = popups->AddComponent<ScoreDamage>();
            // The popup is kept among the templates and not under Popups, so PopupCount starts at
            // zero.
            GameObject* popup = en.templates().Create("Popup");
            auto* item = popup->AddComponent<PlusDamageItem>();
            item->plusText = Ref<Text>(popup->AddComponent<Text>());
            sd->plusDamageTemplate = Ref<GameObject>(popup);
            // A single blank icon, so that the list is not empty.
            sd->_icons = {UiIcon{}};
            ui->_ScoreDamage = Ref<ScoreDamage>(sd);
            GameObject* marker = en.CreateGameObject("Final");
            final = marker->AddComponent<FinalPosition>();
            GameObject* canvas = en.CreateGameObject("Canvas", &marker->transform());
            // Starts switched off, so a test can tell when the end marker turns it on.
            canvas->SetActive(false);
            final->_canvas = Ref<GameObject>(canvas);
            gm = en.CreateGameObject("GameManager")->AddComponent<GameManager>();
            gm->_FinalPosition = Ref<FinalPosition>(final);
        });
        e.LoadSceneNow("Map");
        // Only after this frame can Ragdoll() be used.
        e.Frame(1.0 / 60.0);  // Start: the character is spawned
    }

    void TearDown() override { engine.reset(); }

    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) e.Frame(dt);
    }

    std::string ScoreLine() const {
        // Falls back to a readable text, so a missing label shows up as a failed comparison and
        // not as a crash.
        return ui->scoreText ? ui->scoreText->text : "(no score text)";
    }
    // Popups are counted as children of the ScoreDamage object, which has no other children in
    // this scene.
    int PopupCount() const { return ui->_ScoreDamage->transform().childCount(); }

    // Asks the game manager each time, because a respawn can replace the ragdoll; keep no copy
    // across one.
    RagdollController* Ragdoll() { return gm->_playerRagdoll.get(); }
    void SetPelvisSpeed(float v) {
        // All bodies are stopped first, so the pelvis alone carries the speed, along x, and
        // nothing is left from an earlier call.
        for (auto& b : Ragdoll()->_Bodies) b->setVelocity({0, 0, 0});
        Ragdoll()->_Bodies[0]->setVelocity({v, 0, 0});
    }
};

}  // namespace ty::testing
