// The interface's layout at the window shapes players use: in every state,
// what is on screen stays on screen, no two controls (or a control and a
// heads-up box) overlap, and every label fits its box in the font the game
// draws with. Modal boxes are opaque.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "LocalServices.h"
#include "content/Humanoid.h"
#include "game/maps/LevelModifiedList.h"
#include "game/player/InputSystemUI.h"
#include "platform/render/Renderer.h"

using namespace ty;
using ty::content::Skins;
using ty::test::Game;

namespace {

const Vector2 kScreens[] = {
    {1024, 768},   // 4:3
    {1280, 720},   // 16:9
    {1920, 1080},  // 16:9, full HD
    {2560, 1080},  // 21:9
    {1600, 600},   // very wide and low
    {720, 1280},   // portrait
};

// Heads-up boxes that controls must leave visible.
const char* const kBoxes[] = {"ScorePanel", "TimeSlider", "EditorBanner", "EditorSliders",
                              "EditorShop"};

struct Item {
    std::string name;
    UiRect rect;
    const GameObject* object;
};

bool Inside(const GameObject* g, const GameObject* ancestor) {
    for (const GameObject* p = g ? g->parentObject() : nullptr; p; p = p->parentObject())
        if (p == ancestor) return true;
    return false;
}

std::string Where(const GameObject* g) {
    std::string path = g->name;
    for (const GameObject* p = g->parentObject(); p; p = p->parentObject())
        path = p->name + "/" + path;
    return path;
}

// Shown on screen: active and under no canvas group faded out.
bool Visible(const GameObject& g) {
    if (!g.activeInHierarchy()) return false;
    for (const GameObject* p = &g; p; p = p->parentObject())
        if (auto* cg = p->GetComponent<CanvasGroup>(); cg && cg->alpha <= 0) return false;
    return true;
}

bool Overlap(const UiRect& a, const UiRect& b) {
    const float eps = 0.5f;  // pixels: touching edges are fine
    return std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x) > eps &&
           std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y) > eps;
}

struct LayoutCheck : Game {
    // Everything a player sees and reaches under `root`.
    std::vector<Item> Controls(GameObject* root) {
        ui->Layout();
        std::vector<Item> out;
        for (auto* s : root->GetComponentsInChildren<Selectable>())
            if (Visible(s->gameObject()))
                out.push_back({Where(&s->gameObject()), s->screenRect(), &s->gameObject()});
        for (auto* j : root->GetComponentsInChildren<OnScreenJoystick>())
            if (Visible(j->gameObject()))
                out.push_back({Where(&j->gameObject()), j->screenRect(), &j->gameObject()});
        for (const char* box : kBoxes)
            if (GameObject* g = ui->FindUiObject(box);
                g && Visible(*g) && (g == root || Inside(g, root)))
                out.push_back({box, g->GetComponent<RectTransform>()->rect(), g});
        return out;
    }

    void ExpectOnScreenAndApart(GameObject* root, const std::string& state) {
        ASSERT_NE(root, nullptr) << state;
        Vector2 screen = ui->screenSize();
        std::vector<Item> items = Controls(root);
        EXPECT_FALSE(items.empty()) << state;
        for (size_t i = 0; i < items.size(); ++i) {
            const UiRect& r = items[i].rect;
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= screen.x + 0.5f &&
                        r.yMax() <= screen.y + 0.5f)
                << state << ": " << items[i].name << " leaves the screen";
            for (size_t j = i + 1; j < items.size(); ++j) {
                // A control inside a box (the slider in its row) is meant to be there.
                if (Inside(items[i].object, items[j].object) ||
                    Inside(items[j].object, items[i].object))
                    continue;
                EXPECT_FALSE(Overlap(r, items[j].rect))
                    << state << ": " << items[i].name << " overlaps " << items[j].name;
            }
        }
        ExpectLabelsFit(root, state);
    }

    // Every line of text fits its box; a label on a round button fits the circle.
    void ExpectLabelsFit(GameObject* root, const std::string& state) {
        for (Text* t : root->GetComponentsInChildren<Text>()) {
            if (!Visible(t->gameObject()) || t->text.empty() || t->wrap) continue;
            const UiRect& box = t->screenRect();
            float px = t->fontSize * t->canvasScale();
            Vector2 size = Renderer::MeasureText(t->text, px, t->bold);
            size += Vector2{2, 2} * std::max(1.0f, px / 16.0f);  // the outline
            std::string what = state + ": \"" + t->text + "\" in " + Where(&t->gameObject());
            EXPECT_LE(size.x, box.width + 0.5f) << what;
            EXPECT_LE(size.y, box.height + 0.5f) << what;
            GameObject* parent = t->gameObject().parentObject();
            auto* image = parent ? parent->GetComponent<UiImage>() : nullptr;
            if (parent && parent->GetComponent<Button>() && image &&
                image->shape == UiImage::Shape::Circle) {
                const UiRect& b = image->screenRect();
                float radius =
                    std::min(b.width, b.height) * 0.5f - image->outlineWidth * image->canvasScale();
                EXPECT_LE(std::hypot(size.x * 0.5f, size.y * 0.5f), radius) << what;
            }
        }
    }

    // Runs `check` at every window shape on a freshly loaded scene.
    void AtEveryShape(const char* scene, const std::function<void(const std::string&)>& check) {
        for (Vector2 s : kScreens) {
            ui->SetScreenSize(s);
            Load(scene);
            check(std::to_string(static_cast<int>(s.x)) + "x" +
                  std::to_string(static_cast<int>(s.y)));
        }
    }
    GameObject* Canvas(const char* name) { return e.Find(name); }

    // The first object named `name` anywhere under `root`.
    static GameObject* Under(GameObject* root, const std::string& name) {
        for (RectTransform* r : root->GetComponentsInChildren<RectTransform>(true))
            if (r->gameObject().name == name) return &r->gameObject();
        return nullptr;
    }

    static bool IsBadge(const GameObject* g) {
        return g && (g->name == "AdsIcon" || g->name == "Unlocked" || g->name == "Worn");
    }

    // The state marks (badges, frames) a slot shows, by name.
    std::set<std::string> Marks(GameObject* slot) {
        std::set<std::string> out;
        for (const char* mark : {"AdsIcon", "Unlocked", "Current", "Selected"})
            if (Transform* t = slot->transform().Find(mark); t && Visible(t->gameObject()))
                out.insert(mark);
        return out;
    }

    // The slots named `prefix` + skin number under `root` in three states:
    // `current`, `locked`, `free`. Each state reads differently, and no badge
    // covers a caption.
    void ExpectSlotStatesApart(GameObject* root, const std::string& prefix, int current, int locked,
                               int free, const std::string& state) {
        ASSERT_NE(root, nullptr) << state;
        ui->Layout();
        std::set<std::string> marks[3];
        const int ids[3] = {current, locked, free};
        for (int k = 0; k < 3; ++k) {
            GameObject* slot = Under(root, prefix + std::to_string(ids[k]));
            ASSERT_NE(slot, nullptr) << state << ": " << prefix << ids[k];
            marks[k] = Marks(slot);
        }
        EXPECT_NE(marks[0], marks[1]) << state << ": the current slot looks locked";
        EXPECT_NE(marks[0], marks[2]) << state << ": the current slot looks like any free one";
        EXPECT_NE(marks[1], marks[2]) << state << ": a locked slot looks free";

        for (size_t i = 0; i < Skins().size(); ++i) {
            GameObject* t = Under(root, prefix + std::to_string(i));
            ASSERT_NE(t, nullptr) << state << ": " << prefix << i;
            std::vector<UiRect> badges;
            for (RectTransform* r : t->GetComponentsInChildren<RectTransform>())
                if (IsBadge(&r->gameObject()) && Visible(r->gameObject()))
                    badges.push_back(r->rect());
            for (Text* caption : t->GetComponentsInChildren<Text>()) {
                if (!Visible(caption->gameObject()) || caption->text.empty()) continue;
                // Badge captions are inside their badge by design.
                if (IsBadge(caption->gameObject().parentObject())) continue;
                const UiRect& box = caption->screenRect();
                Vector2 size = Renderer::MeasureText(
                    caption->text, caption->fontSize * caption->canvasScale(), caption->bold);
                UiRect glyphs{box.center().x - size.x * 0.5f, box.center().y - size.y * 0.5f,
                              size.x, size.y};
                for (const UiRect& b : badges)
                    EXPECT_FALSE(Overlap(glyphs, b))
                        << state << ": a badge covers \"" << caption->text << "\" on " << Where(t);
            }
        }
    }

    // A skin with `advertised` as asked that is neither of `not1`, `not2`.
    static int SkinWhere(bool advertised, int not1 = -1, int not2 = -1) {
        for (int i = 1; i < static_cast<int>(Skins().size()); ++i)
            if (Skins()[size_t(i)].advertised == advertised && i != not1 && i != not2) return i;
        return -1;
    }

    // Nothing on screen under `root` lies under the advertising banner.
    void ExpectClearOfBanner(GameObject* root, const std::string& state) {
        std::vector<Item> items = Controls(root);
        GameObject* banner = ui->FindUiObject("AdBanner");
        ASSERT_NE(banner, nullptr) << state << ": the banner is not on screen";
        const UiRect& strip = banner->GetComponent<RectTransform>()->rect();
        for (const Item& i : items)
            EXPECT_FALSE(Overlap(i.rect, strip))
                << state << ": " << i.name << " lies under the banner";
    }
};

}  // namespace

TEST_F(LayoutCheck, MapControlsStayOnScreenApartAndReadableInEveryState) {
    AtEveryShape("Playground", [&](const std::string& shape) {
        GameObject* hud = Canvas("GameCanvas");
        // Player state with everything it can show at once: slider, drive button.
        Press("BtnTimeSlider");
        Ui().SetActiveDriveBTN(true);
        Frames(1);
        ExpectOnScreenAndApart(hud, shape + " player");
        Ui().ActiveWeaponState(true);
        Frames(1);
        ExpectOnScreenAndApart(hud, shape + " player with weapon");
        Ui().ActiveWeaponState(false);
        // Driving: the car's panel and controls instead of the character's.
        Ui().ActivePlayerPanel(false);
        Ui().ActiveCarPanel(true);
        InputSystemUI::instance->SetActivePlayerInput(false);
        Frames(1);
        ExpectOnScreenAndApart(hud, shape + " driving");
        Ui().ActiveCarPanel(false);
        Ui().ActivePlayerPanel(true);
        InputSystemUI::instance->SetActivePlayerInput(true);
        Press("BtnRagdoll");
        ExpectOnScreenAndApart(hud, shape + " ragdoll");
        // The editor in each of its panels: the shop it opens in, idle, placing.
        Press("BtnEditor");
        ExpectOnScreenAndApart(hud, shape + " editor shop");
        Press("BtnEditorShopClose");
        ExpectOnScreenAndApart(hud, shape + " editor idle");
        Press("BtnEditorShop");
        Press("BtnSlot5");
        Frames(1);
        ExpectOnScreenAndApart(hud, shape + " editor placing");
        Press("BtnCloseEditor");

        Press("BtnPause");
        ExpectOnScreenAndApart(Obj("PanelMenu"), shape + " pause menu");
        Press("BtnSettings");
        ExpectOnScreenAndApart(Obj("PanelSettings"), shape + " settings");
        Press("BtnSettingsBack");
        for (const Ref<GameObject>& dialog : {Ui().panelSave, Ui().panelExitWithoutSave,
                                              Ui().panelQuestionDeleteAllGO, Ui().panelError}) {
            ASSERT_TRUE(dialog);
            Ui().panelMenu->SetActive(false);
            dialog->SetActive(true);
            Frames(1);
            ExpectOnScreenAndApart(dialog.get(), shape + " " + dialog->name);
            dialog->SetActive(false);
        }
        Ui().OpenClosePause(false);
        Press("BtnControlsHint");
        ExpectOnScreenAndApart(Obj("ControlsBox"), shape + " key list");
        Press("BtnControlsClose");
        Press("BtnShop");
        ExpectOnScreenAndApart(Obj("ShopBox"), shape + " shop");
        for (const char* tab : {"BtnShopWeapons", "BtnShopCars", "BtnShopSkins"}) {
            Press(tab);
            ExpectOnScreenAndApart(Obj("ShopBox"), shape + " shop " + tab);
        }
        Press("BtnOffers");
        ExpectOnScreenAndApart(Obj("OfferBox"), shape + " offers");
        Press("BtnOfferClose");
        Press("BtnMapSkins");
        ExpectOnScreenAndApart(Obj("SkinBox"), shape + " skin panel");
        Press("BtnSkinPanelClose");
        Press("BtnEditor");
        Press("BtnEditorSpinWheel");
        ExpectOnScreenAndApart(Obj("SpinWheelPage"), shape + " wheel");
        Press("BtnSpinWheelClose");
        Press("BtnEditorShopClose");
        Press("BtnCloseEditor");
    });
}

TEST_F(LayoutCheck, MenuPagesStayOnScreenApartAndReadable) {
    AtEveryShape("MainMenu", [&](const std::string& shape) {
        ExpectOnScreenAndApart(Obj("MainMenuPage"), shape + " menu");
        struct Page {
            const char* open;
            const char* page;
            const char* back;
        };
        for (Page p : {Page{"BtnLevels", "LevelsPage", "BtnLevelsBack"},
                       Page{"BtnFiles", "FilesPage", "BtnFilesBack"},
                       Page{"BtnSettings", "SettingsPage", "BtnSettingsBack"},
                       Page{"BtnSkins", "SkinsPage", "BtnSkinsBack"}}) {
            Press(p.open);
            ExpectOnScreenAndApart(Obj(p.page), shape + " " + p.page);
            Press(p.back);
        }
        Press("BtnSpinWheel");
        ExpectOnScreenAndApart(Obj("SpinWheelPage"), shape + " wheel");
        Press("BtnSpinWheelClose");
    });
}

// The banner takes the top centre: what lived there moves down under it and
// everything still fits, apart, with nothing the player uses under the strip.
TEST_F(LayoutCheck, ControlsStayApartAndClearOfTheAdvertisingBanner) {
    test::LocalServices local;
    local.Install(e);
    AtEveryShape("Playground", [&](const std::string& shape) {
        GameObject* hud = Canvas("GameCanvas");
        Press("BtnTimeSlider");
        Ui().SetActiveDriveBTN(true);
        Frames(1);
        for (auto& check :
             {&LayoutCheck::ExpectOnScreenAndApart, &LayoutCheck::ExpectClearOfBanner})
            (this->*check)(hud, shape + " player");
        Press("BtnRagdoll");
        Frames(1);
        for (auto& check :
             {&LayoutCheck::ExpectOnScreenAndApart, &LayoutCheck::ExpectClearOfBanner})
            (this->*check)(hud, shape + " ragdoll");
        Press("BtnEditor");
        Frames(1);
        for (auto& check :
             {&LayoutCheck::ExpectOnScreenAndApart, &LayoutCheck::ExpectClearOfBanner})
            (this->*check)(hud, shape + " editor");
        Press("BtnCloseEditor");
        Press("BtnPause");
        Press("BtnSettings");
        ExpectClearOfBanner(Obj("PanelSettings"), shape + " settings");
    });
    AtEveryShape("MainMenu", [&](const std::string& shape) {
        ExpectClearOfBanner(Obj("MainMenuPage"), shape + " menu");
        Press("BtnSettings");
        ExpectClearOfBanner(Obj("SettingsPage"), shape + " settings");
    });
}

// Worn, locked behind an advertisement, or free (or unlocked this run): each
// skin slot says which at every window shape, and no badge hides its name.
TEST_F(LayoutCheck, SkinSlotsShowWornLockedAndFreeApartAtEveryShape) {
    const int locked = SkinWhere(true);
    const int unlocked = SkinWhere(true, locked);
    const int free = SkinWhere(false);
    const int worn = SkinWhere(false, free);
    ASSERT_TRUE(locked > 0 && unlocked > 0 && free > 0 && worn > 0);
    settings.SetInt("PlayerSkin", worn);
    AtEveryShape("Playground", [&](const std::string& shape) {
        LevelModifiedList::Ensure(e).AddItem("Skin-" + Skins()[size_t(unlocked)].name);
        Press("BtnShop");
        Press("BtnShopSkins");
        ExpectSlotStatesApart(Obj("ShopBox"), "BtnShopSkin", worn, locked, unlocked,
                              shape + " shop");
        Press("BtnShopClose");
        Press("BtnMapSkins");
        ExpectSlotStatesApart(Obj("SkinBox"), "BtnSkin", worn, locked, free, shape + " map panel");
        Press("BtnSkinPanelClose");
    });
    AtEveryShape("MainMenu", [&](const std::string& shape) {
        Press("BtnSkins");
        ExpectSlotStatesApart(Obj("SkinsBox"), "BtnSkin", worn, locked, free, shape + " menu page");
        Press("BtnSkinsBack");
    });
}

TEST_F(LayoutCheck, ModalBoxesAreOpaque) {
    Load("Playground");
    UIController& u = Ui();
    ASSERT_TRUE(u.panelControls);
    Transform* shop = e.Find("ShopBox") ? &e.Find("ShopBox")->transform() : nullptr;
    Transform* keys = u.panelControls->transform().Find("ControlsBox");
    ASSERT_TRUE(shop && keys);
    for (const GameObject* g : {u.panelMenu.get(), u.panelSettings.get(), u.panelSave.get(),
                                u.panelExitWithoutSave.get(), u.panelQuestionDeleteAllGO.get(),
                                u.panelError.get(), &shop->gameObject(), &keys->gameObject()}) {
        ASSERT_NE(g, nullptr);
        auto* image = g->GetComponent<UiImage>();
        ASSERT_NE(image, nullptr) << g->name;
        EXPECT_FLOAT_EQ(image->color.a, 1.0f) << g->name;
    }
    Load("MainMenu");
    for (const char* page : {"FilesPage", "LevelsPage", "SettingsPage"}) {
        Transform* box = e.Find(page)->transform().Find("Box");
        ASSERT_NE(box, nullptr) << page;
        EXPECT_FLOAT_EQ(box->gameObject().GetComponent<UiImage>()->color.a, 1.0f) << page;
    }
}
