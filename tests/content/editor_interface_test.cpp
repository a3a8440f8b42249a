// The level editor as a player meets it in a map scene: its three panels, the
// pick-up and copy looks, the sliders, the shop's locked slots and the desktop
// keys, all driven through the interface and injected input.
#include "GameFixture.h"
#include "LocalServices.h"
#include "game/editor/CameraEditor.h"
#include "game/editor/EditorController.h"
#include "game/editor/EditorObject.h"
#include "game/editor/EditorStateUI.h"
#include "game/editor/Slot.h"
#include "game/editor/Spawner.h"
#include "game/maps/JsonSaveLoad.h"
#include "game/maps/LevelModifiedList.h"
#include "services/AdsManager.h"

using namespace ty;
using ty::test::Game;

namespace {

struct Editor : Game {
    void Open() {
        Load("Playground");
        Press("BtnEditor");
        ASSERT_EQ(Gm()._GameState, GameState::Editor);
    }
    EditorController& Ctl() { return *EditorController::instance.get(); }
    EditorStateUI& Panels() { return *Ctl()._EditorStateUI.get(); }
    CameraEditor& Fly() { return *Ctl()._CameraEditor.get(); }
    Input& In() { return *e.GetSystem<Input>(); }
    Slot* SlotFor(int id) {
        for (Slot* s : e.FindObjectsOfType<Slot>(true))
            if (s->objectID == id) return s;
        return nullptr;
    }
    bool Interactable(const char* name) {
        GameObject* g = Obj(name);
        return g && g->GetComponent<Button>()->IsInteractable();
    }
    // Holds `keys` together for `frames` frames.
    void HoldKeys(std::initializer_list<Key> keys, int frames) {
        for (Key k : keys) In().InjectKey(k, true);
        Frames(frames);
        for (Key k : keys) In().InjectKey(k, false);
        Frames(1);
    }
    test::LocalServices* services = nullptr;
};

using Panel = EditorStateUI::Panel;

}  // namespace

TEST_F(Editor, PanelsGoShopThenPlacingThenIdleAndTheShopWaitsWhileHolding) {
    Open();
    EXPECT_EQ(Panels().shownPanel, Panel::Shop);
    EXPECT_TRUE(Shown("EditorShop"));
    EXPECT_FALSE(Shown("PanelEditorIdle"));
    EXPECT_FALSE(Shown("BtnPlace"));
    EXPECT_FALSE(Interactable("BtnUndo"));
    EXPECT_FALSE(Interactable("BtnRedo"));

    // A yaw-only wall: placing panel, delete offered, only the turn slider.
    Press("BtnSlot5");
    EXPECT_EQ(Panels().shownPanel, Panel::Placing);
    ASSERT_NE(Ctl().heldObject(), nullptr);
    EXPECT_EQ(Ctl().heldObject()->objectID, 5);
    EXPECT_TRUE(Shown("BtnDelete"));
    EXPECT_TRUE(Shown("SliderRotateY"));
    EXPECT_FALSE(Shown("SliderRotateX"));
    EXPECT_FALSE(Shown("SliderRotateZ"));
    EXPECT_TRUE(Shown("SliderDistance"));
    EXPECT_FALSE(Shown("EditorShop"));
    Panels().OpenShop();
    EXPECT_EQ(Panels().shownPanel, Panel::Placing) << "the shop waits for the held object";
    EXPECT_FALSE(Shown("EditorShop"));

    // Spawning another places the first; a crate turns about every axis.
    Ctl().SpawnObject(1, EditorObjectType::object_place);
    Frames(1);
    for (const char* s : {"SliderRotateX", "SliderRotateY", "SliderRotateZ"})
        EXPECT_TRUE(Shown(s)) << s;
    EXPECT_TRUE(Interactable("BtnUndo"));
    EXPECT_FALSE(Interactable("BtnRedo")) << "nothing to redo while holding";

    Press("BtnPlace");
    EXPECT_EQ(Panels().shownPanel, Panel::Idle);
    EXPECT_TRUE(Shown("BtnEditorShop"));
    EXPECT_EQ(JsonSaveLoad::instance->_Level.Objects.size(), 2u);
    Press("BtnUndo");
    EXPECT_EQ(JsonSaveLoad::instance->_Level.Objects.size(), 1u);
    EXPECT_TRUE(Interactable("BtnRedo"));
    Press("BtnRedo");
    EXPECT_EQ(JsonSaveLoad::instance->_Level.Objects.size(), 2u);
    EXPECT_FALSE(Interactable("BtnRedo"));
    Press("BtnEditorShop");
    EXPECT_EQ(Panels().shownPanel, Panel::Shop);
    Press("BtnEditorShopClose");
    EXPECT_EQ(Panels().shownPanel, Panel::Idle);

    // Reopening the editor starts in the shop again.
    Press("BtnCloseEditor");
    Press("BtnEditor");
    EXPECT_EQ(Panels().shownPanel, Panel::Shop);
}

TEST_F(Editor, PickUpAndCopyLookEnabledOnObjectsAndTheSpawnPointNeverCopies) {
    Open();
    Press("BtnEditorShopClose");
    Press("BtnEditorShop");
    Press("BtnSlot5");
    Press("BtnPlace");
    EditorObject* wall = nullptr;
    for (EditorObject* o : e.FindObjectsOfType<EditorObject>())
        if (o->objectID == 5) wall = o;
    ASSERT_NE(wall, nullptr);
    Transform* spawn = &Spawner::instance->transform();
    Ctl().isActiveRay = false;  // the view ray would overrule the selections made here
    EXPECT_TRUE(Shown("BtnPickUpOff"));
    EXPECT_TRUE(Shown("BtnCopyOff"));

    // Straight onto the spawn point: pick up only.
    Ctl().SetSelectable(spawn);
    Frames(1);
    EXPECT_TRUE(Shown("BtnPickUp") && !Shown("BtnPickUpOff"));
    EXPECT_TRUE(Shown("BtnCopyOff") && !Shown("BtnCopy"));
    Ctl().SetSelectable(nullptr);
    // An object, then on to the spawn point: the copy button stays lit, and copying refuses.
    Ctl().SetSelectable(&wall->transform());
    Frames(1);
    EXPECT_TRUE(Shown("BtnPickUp") && Shown("BtnCopy"));
    Ctl().SetSelectable(spawn);
    Frames(1);
    EXPECT_TRUE(Shown("BtnCopy"));
    Press("BtnCopy");
    EXPECT_FALSE(Ctl().isObjectSelected());
    EXPECT_EQ(JsonSaveLoad::instance->_Level.Objects.size(), 1u);
    // The spawn point held: placing panel without delete.
    Press("BtnPickUp");
    EXPECT_EQ(Panels().shownPanel, Panel::Placing);
    EXPECT_TRUE(Ctl().isCurrentSpawner);
    EXPECT_FALSE(Shown("BtnDelete"));
    EXPECT_TRUE(Shown("SliderRotateY") && !Shown("SliderRotateX"));
    Press("BtnPlace");
    EXPECT_EQ(Panels().shownPanel, Panel::Idle) << "its own collider does not block the spawn";
    Ctl().SetSelectable(nullptr);
    Frames(1);
    EXPECT_TRUE(Shown("BtnPickUpOff") && Shown("BtnCopyOff"));
}

TEST_F(Editor, DistanceLabelHasOneDecimalAndTheSliderSetsTheHoldDistance) {
    struct Case {
        float metres;
        const char* text;
    };
    for (Case c : {Case{8, "8.0 m"}, Case{12.34f, "12.3 m"}, Case{30, "30.0 m"},
                   Case{2.06f, "2.1 m"}, Case{-0.01f, "0.0 m"}})
        EXPECT_EQ(EditorStateUI::FormatDistance(c.metres), c.text) << c.metres;

    Open();
    Press("BtnSlot5");
    Text* label = Obj("DistanceText")->GetComponent<Text>();
    EXPECT_EQ(label->text, "8.0 m");
    EXPECT_FLOAT_EQ(Ctl().distanceRuntime, 8.0f);
    Slide("SliderDistance", 20);
    float v = Panels()._distanceSlider->value();
    EXPECT_NEAR(v, 20, 0.5f);
    EXPECT_FLOAT_EQ(Ctl().distanceRuntime, v);
    EXPECT_EQ(label->text, EditorStateUI::FormatDistance(v));
}

TEST_F(Editor, RotationSlidersTurnTheHeldObjectAndStartAtZeroForEachHold) {
    Open();
    Press("BtnSlot5");
    Panels()._sliderRY->SetValue(0.5f);  // half way right: a quarter turn back
    Frames(1);
    EXPECT_NEAR(Ctl().heldObject()->transform().eulerAngles().y, 270.0f, 0.1f);
    Press("BtnPlace");
    // Picked up again, the slider is back at 0 and moving it does not jump.
    Ctl().SetSelectable(
        &Ctl().FindPlaced(JsonSaveLoad::instance->_Level.Objects[0].uid)->transform());
    Press("BtnPickUp");
    EXPECT_FLOAT_EQ(Panels()._sliderRY->value(), 0.0f);
    Panels()._sliderRY->SetValue(-0.5f);
    EXPECT_NEAR(Ctl().heldObject()->transform().eulerAngles().y, 0.0f, 0.1f);
}

TEST_F(Editor, LockedSlotsWaitForTheRewardAndStayUnlockedUntilTheAppQuits) {
    test::LocalServices local;
    local.Install(e);
    services = &local;
    Open();
    Slot* tower = SlotFor(6);
    ASSERT_NE(tower, nullptr);
    ASSERT_TRUE(tower->setByAds);
    EXPECT_TRUE(tower->adsIcon->activeSelf());
    EXPECT_FALSE(SlotFor(5)->adsIcon->activeSelf());
    Press("BtnSlot6");
    EXPECT_TRUE(Shown("AdFullScreen"));
    EXPECT_FALSE(Ctl().isObjectSelected()) << "nothing before the reward";
    Frames(5 * 60 + 2);
    Press("BtnAdClose");
    Frames(1);
    ASSERT_TRUE(Ctl().isObjectSelected());
    EXPECT_EQ(Ctl().heldObject()->objectID, 6);
    EXPECT_FALSE(tower->adsIcon->activeSelf());
    ASSERT_TRUE(LevelModifiedList::instance);
    EXPECT_TRUE(LevelModifiedList::instance->isItemUnlocked("Item-Tower"));
    EXPECT_EQ(local.Requests(Slot::kPlacement).rewarded, 1);
    const AnalyticsEvent& sent = local.analytics->logged.back();
    EXPECT_EQ(sent.name, "editor_spawn");
    ASSERT_EQ(sent.parameters.size(), 1u);
    EXPECT_EQ(sent.parameters[0].first, "obj_name");
    EXPECT_EQ(sent.parameters[0].second, "Tower");

    // Another map scene later in the same run: still unlocked, spawns at once.
    Load("Playground");
    Press("BtnEditor");
    ASSERT_NE(SlotFor(6), nullptr);
    EXPECT_FALSE(SlotFor(6)->adsIcon->activeSelf());
    EXPECT_TRUE(SlotFor(7)->adsIcon->activeSelf()) << "only what was watched for";
    Press("BtnSlot6");
    EXPECT_FALSE(Shown("AdFullScreen"));
    EXPECT_EQ(Ctl().heldObject()->objectID, 6);
    // Free today overrides the lock.
    SlotFor(7)->isFreeDaily = true;
    SlotFor(7)->CheckState();
    EXPECT_FALSE(SlotFor(7)->adsIcon->activeSelf());
}

TEST_F(Editor, WithoutAnAdsManagerALockedSlotSpawnsAtOnce) {
    Open();
    ASSERT_FALSE(AdsManager::instance);
    ASSERT_TRUE(SlotFor(15)->isLocked());
    Press("BtnEditorTab1");
    Press("BtnSlot15");
    ASSERT_TRUE(Ctl().isObjectSelected());
    EXPECT_EQ(Ctl().heldObject()->objectID, 15);
    EXPECT_FALSE(SlotFor(15)->isLocked());
}

TEST_F(Editor, DesktopKeysFlyLookEditAndNeverReachThePlayer) {
    Open();
    Press("BtnEditorShopClose");
    Transform& rig = Fly().transform();
    const Vector3 start = rig.position();
    HoldKeys({Key::W}, 30);
    Vector3 flown = rig.position() - start;
    EXPECT_GT(flown.z, 3.0f) << "W flies along the view";
    EXPECT_NEAR(flown.x, 0.0f, 0.01f);
    Vector3 at = rig.position();
    HoldKeys({Key::E}, 30);
    EXPECT_GT(rig.position().y - at.y, 3.0f) << "E rises";
    at = rig.position();
    HoldKeys({Key::Ctrl, Key::W}, 30);
    EXPECT_LT((rig.position() - at).magnitude(), 0.01f) << "Ctrl holds the camera still";

    // Right button held: the mouse turns the view; without it, nothing.
    const float yaw = Fly().yaw();
    In().InjectMouseDelta({100, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(Fly().yaw(), yaw);
    In().InjectMouseButton(MouseButton::Right, true);
    In().InjectMouseDelta({100, 0});
    Frames(1);
    In().InjectMouseButton(MouseButton::Right, false);
    Frames(1);
    EXPECT_GT(Fly().yaw(), yaw + 5.0f);

    // Spawn, wheel, left click on the world to place, undo and redo, copy, delete.
    Ctl().SpawnObject(1, EditorObjectType::object_place);
    Frames(1);
    In().InjectMouseWheel({0, 2});
    Frames(1);
    EXPECT_FLOAT_EQ(Ctl().distanceRuntime, 10.0f);
    EXPECT_EQ(Obj("DistanceText")->GetComponent<Text>()->text, "10.0 m");
    In().InjectMouseMove({384, 420});
    In().InjectMouseButton(MouseButton::Left, true);
    Frames(1);
    In().InjectMouseButton(MouseButton::Left, false);
    Frames(1);
    ASSERT_FALSE(Ctl().isObjectSelected()) << "a click on the world places";
    auto& objects = JsonSaveLoad::instance->_Level.Objects;
    ASSERT_EQ(objects.size(), 1u);
    HoldKeys({Key::Ctrl, Key::Z}, 1);
    EXPECT_TRUE(objects.empty());
    HoldKeys({Key::Ctrl, Key::Y}, 1);
    EXPECT_EQ(objects.size(), 1u);
    HoldKeys({Key::Ctrl, Key::Z}, 1);
    HoldKeys({Key::Ctrl, Key::Shift, Key::Z}, 1);
    ASSERT_EQ(objects.size(), 1u);
    EditorObject* crate = Ctl().FindPlaced(objects[0].uid);
    ASSERT_NE(crate, nullptr);
    Ctl().isActiveRay = false;  // as if the view rested on it
    Ctl().SetSelectable(&crate->transform());
    HoldKeys({Key::Ctrl, Key::D}, 1);
    ASSERT_TRUE(Ctl().isObjectSelected());
    EXPECT_NE(Ctl().heldObject()->uid, crate->uid);
    HoldKeys({Key::Delete}, 1);
    EXPECT_FALSE(Ctl().isObjectSelected());
    EXPECT_EQ(objects.size(), 1u);

    // Play keys do nothing here: no ragdoll, no restart.
    HoldKeys({Key::R}, 1);
    HoldKeys({Key::Enter}, 1);
    EXPECT_EQ(Gm()._GameState, GameState::Editor);
    EXPECT_FALSE(Gm().currentPlayer);
    // Under the pause the editor keys rest too.
    Ui().OpenClosePause(true);
    at = rig.position();
    HoldKeys({Key::W}, 30);
    EXPECT_LT((rig.position() - at).magnitude(), 0.01f);
}

TEST_F(Editor, TheJoystickFliesTheCameraAlongItsView) {
    Open();
    Transform& rig = Fly().transform();
    Fly().Look(90, 0);  // facing +x
    const Vector3 start = rig.position();
    ASSERT_TRUE(ui->SetJoystick("Joystick", {0, 1}));
    Frames(30);
    ASSERT_TRUE(ui->SetJoystick("Joystick", {0, 0}));
    Frames(2);
    Vector3 d = rig.position() - start;
    EXPECT_GT(d.x, 3.0f);
    EXPECT_NEAR(d.z, 0.0f, 0.05f);
    // Looking down, forward descends.
    Fly().Look(0, 45);
    const Vector3 high = rig.position();
    ASSERT_TRUE(ui->SetJoystick("Joystick", {0, 1}));
    Frames(30);
    ui->SetJoystick("Joystick", {0, 0});
    EXPECT_LT(rig.position().y, high.y - 2.0f);
    EXPECT_FLOAT_EQ(Fly().pitch(), 45.0f);
    Fly().Look(0, 80);
    EXPECT_FLOAT_EQ(Fly().pitch(), CameraEditor::kMaxPitch);
}

TEST_F(Editor, ClosingTheEditorPutsDownWhatIsHeldAndClearingTheMapEmptiesIt) {
    Open();
    Press("BtnSlot5");
    ASSERT_TRUE(Ctl().isObjectSelected());
    Press("BtnCloseEditor");
    EXPECT_EQ(Gm()._GameState, GameState::Player);
    EXPECT_FALSE(Ctl().isObjectSelected());
    auto& objects = JsonSaveLoad::instance->_Level.Objects;
    ASSERT_EQ(objects.size(), 1u) << "closing placed it";
    EXPECT_TRUE(Ui().isNeedSave);
    EditorObject* wall = Ctl().FindPlaced(objects[0].uid);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->gameObject().layer, e.layers().NameToLayer("Editor"));

    // The pause menu's question, answered yes.
    const std::string uid = wall->uid;
    Ui().SetActiveQuestionDeleteGO(true);
    Ui().DeleteAllGO();
    Frames(1);
    EXPECT_TRUE(objects.empty());
    EXPECT_EQ(Ctl().FindPlaced(uid), nullptr);
    EXPECT_TRUE(Spawner::instance) << "the spawn point stays";
}

TEST_F(Editor, AFingerDragOnTheRightHalfTurnsTheView) {
    Open();
    Press("BtnEditorShopClose");  // the shop covers the right of the screen
    ui->Layout();
    const float yaw = Fly().yaw(), pitch = Fly().pitch();
    Vector2 at{1000, 360};
    ui->InjectPointer(5, at, true);
    Frames(1);
    for (int i = 0; i < 5; ++i) {
        at += Vector2{20, -10};
        ui->InjectPointer(5, at, true);
        Frames(1);
    }
    ui->InjectPointer(5, at, false);
    Frames(1);
    EXPECT_GT(Fly().yaw(), yaw + 2.0f) << "dragged right, the view turns right";
    EXPECT_GT(Fly().pitch(), pitch + 1.0f) << "dragged down, it looks down";
}
