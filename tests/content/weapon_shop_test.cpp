// The editor's WEAPONS tab in the Playground: a pick-up for every weapon id
// that still gives its weapon, behind its advertisement, once the map has been
// saved and opened again; and the darts board as the shop places it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameFixture.h"
#include "LocalServices.h"
#include "content/DartsBoard.h"
#include "content/WeaponCatalogue.h"
#include "content/Weapons.h"
#include "game/editor/CameraEditor.h"
#include "game/editor/EditorController.h"
#include "game/editor/EditorObject.h"
#include "game/maps/JsonSaveLoad.h"
#include "game/maps/MapFolders.h"
#include "game/player/PlayerController.h"
#include "game/weapons/Darts.h"
#include "game/weapons/DartsPart.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponSelector.h"
#include "platform/io/TempDir.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using namespace ty;
using ty::test::Game;

namespace {

struct WeaponShop : Game {
    test::LocalServices services;
    EditorController& Ctl() { return *EditorController::instance.get(); }

    // Opens the editor's WEAPONS tab and places catalogue id `id` from its slot,
    // the view looking down at `at`.
    EditorObject* PlaceFromShop(int id, Vector3 at) {
        if (Shown("BtnEditorShop")) Press("BtnEditorShop");
        Press("BtnEditorTab4");
        if (!Shown(("BtnSlot" + std::to_string(id)).c_str())) return nullptr;
        Press(("BtnSlot" + std::to_string(id)).c_str());
        EditorObject* held = Ctl().heldObject();
        if (!held) return nullptr;
        CameraEditor& fly = *Ctl()._CameraEditor.get();
        fly.MoveViewTo(at + Vector3{0, 5, -5});
        fly.LookAt(at);
        Frames(20);  // the held object travels to the view ray's hit
        Ctl().PlaceObject();
        Frames(1);
        return held;
    }
};

TEST_F(WeaponShop, TheWeaponsTabListsTheDartsTheGloveAndAPickupPerWeapon) {
    const std::vector<int> ids = content::WeaponEntryIds();
    ASSERT_EQ(ids.size(), 2u + content::kWeaponCount);
    EXPECT_EQ(ids[0], content::kDartsObjectId);
    EXPECT_EQ(ids[1], content::kBoxingGloveObjectId);
    Load("Playground");
    Press("BtnEditor");
    Press("BtnEditorTab4");
    for (int id : ids) EXPECT_TRUE(Shown(("BtnSlot" + std::to_string(id)).c_str())) << id;
    // Each pick-up's template gives the weapon of its own id.
    for (int w = 0; w < content::kWeaponCount; ++w) {
        GameObject* t = content::WeaponPickupTemplate(e, w);
        EXPECT_EQ(t->GetComponent<WeaponSelector>()->id, w);
    }
}

TEST_F(WeaponShop, EveryPlacedPickupStillGivesItsWeaponAfterTheMapIsSavedAndOpened) {
    ty::testing::TempDir data;
    LocalAdSettings quick;
    quick.rewardedSeconds = 0.2;
    services.Install(e, AdsMode::Local, quick);
    MapFolders folders = MapFolders::Of(e);
    folders.persistentDataDir = data.Path();
    MapFolders::Set(e, folders);
    Load("Playground");
    Press("BtnEditor");
    for (int w = 0; w < content::kWeaponCount; ++w) {
        SCOPED_TRACE(w);
        EditorObject* placed =
            PlaceFromShop(content::WeaponPickupObjectId(w), {-6.0f + 3.0f * float(w), 0, 8});
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->objectID, content::WeaponPickupObjectId(w));
        EXPECT_FALSE(Ctl().isObjectSelected()) << "not put down";
    }
    ASSERT_TRUE(JsonSaveLoad::instance->SaveMap("Armoury"));
    const std::string file = JsonSaveLoad::instance->filePath;

    // The same scene afresh, opening the file.
    Load("Playground");
    JsonSaveLoad& opened = *JsonSaveLoad::instance.get();
    Ctl().ClearMap();
    opened.fileName = "Armoury";
    opened.filePath = file;
    ASSERT_TRUE(opened.OpenFile()) << opened.openError();
    Frames(2);
    std::vector<WeaponSelector*> pickups = e.FindObjectsOfType<WeaponSelector>();
    ASSERT_EQ(pickups.size(), static_cast<size_t>(content::kWeaponCount));
    std::sort(pickups.begin(), pickups.end(), [](auto* a, auto* b) { return a->id < b->id; });

    PlayerController& pc = *Gm()._playerController.get();
    Collider& body = *pc.GetComponent<CapsuleCollider>();
    for (int w = 0; w < content::kWeaponCount; ++w) {
        SCOPED_TRACE(pickups[w]->_name);
        EXPECT_EQ(pickups[w]->id, w);
        pickups[w]->OnTriggerEnter(body);
        EXPECT_NE(pc._WeaponController->heldId(), w) << "given before the advertisement paid";
        Frames(20);
        Press("BtnAdClose");
        Frames(2);
        EXPECT_EQ(pc._WeaponController->heldId(), w);
        EXPECT_EQ(services.Requests(WeaponSelector::kPlacement).rewarded, w + 1);
    }
}

TEST_F(WeaponShop, TheShopsDartsBoardOwnsItsOwnDartsAndPutsThemBackOnReset) {
    Load("Playground");
    Press("BtnEditor");
    EditorObject* placed = PlaceFromShop(content::kDartsObjectId, {4, 0, 8});
    ASSERT_NE(placed, nullptr);
    auto* darts = placed->GetComponent<Darts>();
    ASSERT_NE(darts, nullptr);
    ASSERT_GE(darts->_Parts.size(), 5u);
    for (const auto& p : darts->_Parts) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->_Darts.get(), darts) << "a dart still points at the template";
        EXPECT_TRUE(p->transform().IsChildOf(placed->transform()));
        EXPECT_TRUE(p->_Body->isKinematic());
    }
    // Play: a tumbling limb knocks a dart down; back in the editor it is on the board again.
    Gm().ActivePlayer();
    Frames(2);
    DartsPart& dart = *darts->_Parts[0].get();
    const Vector3 spot = dart.transform().position();
    GameObject* limb = e.CreateGameObject("Limb");
    limb->tag = "RagdollPart";
    limb->transform().setPosition(spot + Vector3{0, 0, 1.2f});
    limb->AddComponent<SphereCollider>()->setRadius(0.1f);
    auto* rb = limb->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity({0, 0, -6});
    Frames(20);
    e.Destroy(limb);
    Frames(40);
    EXPECT_TRUE(dart.activated());
    EXPECT_LT(dart.transform().position().y, spot.y - 0.5f) << "it should have dropped";
    Gm().ActiveEditor();
    Frames(1);
    EXPECT_FALSE(dart.activated());
    EXPECT_LT(Vector3::Distance(dart.transform().position(), spot), 1e-3f);
}

}  // namespace
