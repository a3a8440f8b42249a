#include "content/MapScreens.h"

#include "content/MapTools.h"
#include "content/UiKit.h"
#include "game/maps/FileManager.h"
#include "game/maps/FilesInit.h"
#include "game/maps/LevelPanel.h"
#include "game/maps/MapFolders.h"
#include "game/menus/MainMenuUI.h"
#include "platform/core/Core.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Png.h"
#include "platform/render/UiSprites.h"
#include "platform/ui/Ui.h"

namespace ty::content {

using namespace ui;
using namespace ui::palette;

namespace {

const Color kHighlight = Color::FromHex(0xF5B82E);

Ref<GameObject> R(GameObject* g) { return Ref<GameObject>(g); }

// A yellow frame over `parent`, hidden until its row or slot is selected.
GameObject* Highlight(Engine& e, GameObject* parent) {
    GameObject* h = Fill(e, "Selected", parent, -6);
    auto* img = h->AddComponent<UiImage>(Color::clear());
    img->outlineColor = kHighlight;
    img->outlineWidth = 8;
    img->cornerRadius = 30;
    img->raycastTarget = false;
    h->SetActive(false);
    return h;
}

// The scene's picture from the package (pictures/<scene>.png) under the sprite
// "scene-<scene>"; empty when the package has none, and the slot shows its colour.
std::string ScenePicture(Engine& e, const std::string& scene) {
    const std::string path = MapFolders::Of(e).packageDataDir + "/pictures/" + scene + ".png";
    if (!files::Exists(path)) return {};
    std::string error;
    auto bytes = files::ReadBytes(path, &error);
    auto image = bytes ? DecodePng(*bytes, &error) : std::nullopt;
    if (!image) {
        Log::Warning("scene picture " + path + " not shown: " + error);
        return {};
    }
    const std::string sprite = "scene-" + scene;
    UiSprites::Of(e).Set(sprite, std::move(*image));
    return sprite;
}

// A list that scrolls, with its rows stacked in `content`.
Transform* ScrollList(Engine& e, GameObject* parent, const char* name, Vector2 size,
                      Vector2 position) {
    GameObject* view = Rect(e, name, parent, {0, 0.5f}, size, position);
    PanelLook(view, kModalLight, 24);
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content =
        Rect(e, "Content", view, {0.5f, 1}, {size.x - 30, 0}, {0, -15}, {0.5f, 1});
    auto* layout = content->AddComponent<LayoutGroup>();
    layout->spacing = 12;
    scroll->content = Ref<RectTransform>(content->GetComponent<RectTransform>());
    return &content->transform();
}

// A row of a map list: a button with the map's name and a highlight.
GameObject* RowTemplate(Engine& e, const char* name, float width, Text** label,
                        GameObject** highlight) {
    GameObject* row = e.templates().Create(name);
    row->AddComponent<RectTransform>()->Pin({0.5f, 1}, {width, 92});
    auto* img = row->AddComponent<UiImage>(kSlate);
    img->cornerRadius = 24;
    row->AddComponent<Button>();
    Text* t = Label(e, "Label", row, "", 38, {0, 0.5f}, {width - 150, 80},
                    {40 + 0.5f * (width - 150), 0});
    t->alignment = TextAnchor::MiddleLeft;
    t->bold = true;
    *label = t;
    *highlight = Highlight(e, row);
    return row;
}

}  // namespace

void BuildLevelPanel(Engine& e, GameObject* box, MainMenuUI& menu) {
    auto* panel = box->AddComponent<LevelPanel>();
    menu._LevelPanel = Ref<LevelPanel>(panel);
    ButtonStyle big;
    big.fontSize = 46;

    // ---- left: the scene list, or the selected scene's maps ----
    GameObject* scenes = Rect(e, "PanelLevel", box, {0, 0.5f}, {620, 760}, {360, -30});
    panel->panelLevel = R(scenes);
    const auto names = MapSceneNames(e);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& scene = names[i];
        ButtonStyle s;
        s.color = kBlue;
        s.fontSize = 44;
        Button* b = MakeButton(e, "BtnScene" + scene, scenes, "", {0.5f, 1}, {600, 170},
                               {0, -95.0f - 195.0f * float(i)}, s);
        GameObject* pic = Rect(e, "Picture", &b->gameObject(), {0, 0.5f}, {206, 149}, {118, 0});
        auto* picImg = pic->AddComponent<UiImage>();
        picImg->cornerRadius = 16;
        picImg->raycastTarget = false;
        picImg->sprite = ScenePicture(e, scene);
        // The colour tints the picture; without one it is the slot's plain face.
        picImg->color = picImg->sprite.empty() ? Color(0.3f, 0.5f, 0.35f, 1) : Color::white();
        Text* t =
            Label(e, "Label", &b->gameObject(), Upper(scene), 44, {1, 0.5f}, {360, 120}, {-190, 0});
        t->bold = true;
        t->outlineColor = kOutline;
        auto* slot = b->gameObject().AddComponent<SceneSlotUI>();
        slot->sceneName = scene;
        slot->id = static_cast<int>(i);
        slot->levelSprite = picImg->sprite;
        slot->selectedObject = R(Highlight(e, &b->gameObject()));
        b->onClick.AddListener([s = Ref<SceneSlotUI>(slot)] {
            if (s) s->SelectScene();
        });
        panel->_SceneSlots.push_back(Ref<SceneSlotUI>(slot));
    }

    GameObject* filesPanel = Rect(e, "PanelFile", box, {0, 0.5f}, {620, 760}, {360, -30});
    panel->panelFile = R(filesPanel);
    Transform* content = ScrollList(e, filesPanel, "FileList", {620, 760}, {310, 0});
    auto* list = box->AddComponent<FilesInit>();
    list->contentTransform = Ref<Transform>(content);
    list->withDefoult = true;
    Text* rowLabel = nullptr;
    GameObject* rowHighlight = nullptr;
    GameObject* row = RowTemplate(e, "MapRow", 590, &rowLabel, &rowHighlight);
    GameObject* badge = Rect(e, "ModInfo", row, {1, 0.5f}, {110, 60}, {-70, 0});
    PanelLook(badge, kYellow, 20);
    badge->GetComponent<UiImage>()->raycastTarget = false;
    Text* badgeText = Label(e, "Label", badge, "AD", 32, {0.5f, 0.5f}, {100, 56});
    badgeText->bold = true;
    badgeText->color = Color::FromHex(0x1B2136);
    auto* slot = row->AddComponent<FileSlot>();
    slot->fileNameText = Ref<Text>(rowLabel);
    slot->selectedObject = R(rowHighlight);
    slot->modInfo = R(badge);
    list->fileSlotTemplate = R(row);
    panel->_FilesInit = Ref<FilesInit>(list);

    // ---- right: the picture of the selection, its name and the buttons ----
    GameObject* picture = Rect(e, "SelectedLevelImage", box, {1, 0.5f}, {630, 455}, {-370, 145});
    auto* pictureImg = picture->AddComponent<UiImage>(Color::white());
    pictureImg->cornerRadius = 18;
    pictureImg->raycastTarget = false;
    panel->selectedLevelImage = Ref<UiImage>(pictureImg);
    Text* sceneLabel =
        Label(e, "SelectedLevelText", box, "", 52, {1, 0.5f}, {630, 80}, {-370, -135});
    sceneLabel->bold = true;
    sceneLabel->color = kYellow;
    panel->selectedLevelText = Ref<Text>(sceneLabel);
    GameObject* dates = Rect(e, "DateObject", box, {1, 0.5f}, {630, 50}, {-370, -190});
    panel->DateObject = R(dates);
    Text* dateText = Label(e, "DateText", dates, "", 28, {0.5f, 0.5f}, {630, 50});
    panel->dateText = Ref<Text>(dateText);

    GameObject* rScene = Rect(e, "RPanelScene", box, {1, 0}, {630, 250}, {-370, 150});
    panel->rPanelScene = R(rScene);
    Text* hint =
        Label(e, "Hint", rScene, "Pick a scene, then OPEN it", 36, {0.5f, 1}, {630, 60}, {0, -40});
    hint->color = Color(0.8f, 0.82f, 0.9f, 1);
    big.color = kGreen;
    Button* open =
        MakeButton(e, "BtnLevelOpen", rScene, "OPEN", {0, 0}, {300, 110}, {150, 70}, big, [] {
            if (MainMenuUI* m = MainMenuUI::instance.get())
                if (m->_LevelPanel) m->_LevelPanel->SelectScene();
        });
    panel->btnOpen = R(&open->gameObject());
    big.color = kSlate;
    MakeButton(e, "BtnLevelsBack", rScene, "BACK", {1, 0}, {300, 110}, {-150, 70}, big, [] {
        if (MainMenuUI* m = MainMenuUI::instance.get()) m->OpenCloseLevels(false);
    });

    GameObject* rFile = Rect(e, "RPanelFile", box, {1, 0}, {630, 250}, {-370, 150});
    panel->rPanelFile = R(rFile);
    big.color = kGreen;
    Button* play =
        MakeButton(e, "BtnLevelPlay", rFile, "PLAY", {0, 0}, {300, 110}, {150, 70}, big, [] {
            if (MainMenuUI* m = MainMenuUI::instance.get())
                if (m->_LevelPanel) m->_LevelPanel->LoadLevel();
        });
    panel->btnPlay = R(&play->gameObject());
    panel->btnLoadText =
        Ref<Text>(play->gameObject().transform().Find("Label")->gameObject().GetComponent<Text>());
    GameObject* adIcon = Rect(e, "AdsLevelIcon", &play->gameObject(), {1, 1}, {84, 52}, {-10, -4});
    PanelLook(adIcon, kYellow, 18);
    adIcon->GetComponent<UiImage>()->raycastTarget = false;
    Text* adText = Label(e, "Label", adIcon, "AD", 30, {0.5f, 0.5f}, {80, 50});
    adText->bold = true;
    adText->color = Color::FromHex(0x1B2136);
    adIcon->SetActive(false);
    panel->adsLevelIcon = R(adIcon);
    big.color = kSlate;
    MakeButton(e, "BtnLevelFolderBack", rFile, "BACK", {1, 0}, {300, 110}, {-150, 70}, big, [] {
        if (MainMenuUI* m = MainMenuUI::instance.get())
            if (m->_LevelPanel) m->_LevelPanel->CloseFolder();
    });
}

void BuildFileManager(Engine& e, GameObject* box, MainMenuUI& menu) {
    auto* fm = box->AddComponent<FileManager>();
    menu._FileManager = Ref<FileManager>(fm);
    ButtonStyle big;
    big.fontSize = 46;
    auto call = [](void (FileManager::*op)()) {
        return [op] {
            if (MainMenuUI* m = MainMenuUI::instance.get())
                if (m->_FileManager) (m->_FileManager.get()->*op)();
        };
    };

    GameObject* folders = Rect(e, "FoldersPanel", box, {0.5f, 0.5f}, {800, 560}, {0, 0});
    fm->foldersPanel = R(folders);
    const auto names = MapSceneNames(e);
    for (size_t i = 0; i < names.size(); ++i) {
        ButtonStyle s;
        s.color = kBlue;
        s.fontSize = 46;
        const int id = static_cast<int>(i);
        Button* b = MakeButton(e, "BtnFolder" + names[i], folders, "", {0.5f, 1}, {760, 130},
                               {0, -80.0f - 160.0f * float(i)}, s, [id] {
                                   if (MainMenuUI* m = MainMenuUI::instance.get())
                                       if (m->_FileManager) m->_FileManager->SelectFolder(id);
                               });
        Text* t = Label(e, "Label", &b->gameObject(), names[i], 46, {0.5f, 0.5f}, {700, 110});
        t->bold = true;
        t->outlineColor = kOutline;
        auto* slot = b->gameObject().AddComponent<FolderSlot>();
        slot->folderName = names[i];
        slot->id = id;
        slot->fileNameText = Ref<Text>(t);
        slot->selectedObject = R(Highlight(e, &b->gameObject()));
        fm->_FolderSlots.push_back(Ref<FolderSlot>(slot));
    }

    GameObject* files = Rect(e, "FilesPanel", box, {0.5f, 0.5f}, {800, 560}, {0, 0});
    fm->filesPanel = R(files);
    Transform* content = ScrollList(e, files, "OwnMapList", {800, 560}, {400, 0});
    fm->contentTransform = Ref<Transform>(content);
    Text* rowLabel = nullptr;
    GameObject* rowHighlight = nullptr;
    GameObject* row = RowTemplate(e, "MyMapRow", 770, &rowLabel, &rowHighlight);
    auto* rowSlot = row->AddComponent<FileSlotManager>();
    rowSlot->fileNameText = Ref<Text>(rowLabel);
    rowSlot->selectedObject = R(rowHighlight);
    fm->fileSlotTemplate = R(row);

    GameObject* rFolder = Rect(e, "RightPanelFolder", box, {0.5f, 0}, {1000, 140}, {0, 100});
    fm->rightPanelFolder = R(rFolder);
    big.color = kGreen;
    fm->btnOpenFolder = R(&MakeButton(e, "BtnOpenFolder", rFolder, "OPEN", {0.5f, 0.5f}, {360, 110},
                                      {-200, 0}, big, call(&FileManager::OpenFolder))
                               ->gameObject());
    big.color = kSlate;
    MakeButton(e, "BtnFilesBack", rFolder, "BACK", {0.5f, 0.5f}, {360, 110}, {200, 0}, big, [] {
        if (MainMenuUI* m = MainMenuUI::instance.get()) m->OpenCloseFiles(false);
    });

    GameObject* rFile = Rect(e, "RightPanelFile", box, {0.5f, 0}, {1000, 140}, {0, 100});
    fm->rightPanelFile = R(rFile);
    big.color = kRed;
    fm->btnDelete = R(&MakeButton(e, "BtnDeleteMap", rFile, "DELETE", {0.5f, 0.5f}, {360, 110},
                                  {-200, 0}, big, call(&FileManager::DeleteFile))
                           ->gameObject());
    big.color = kSlate;
    MakeButton(e, "BtnCloseFolder", rFile, "BACK", {0.5f, 0.5f}, {360, 110}, {200, 0}, big,
               call(&FileManager::CloseFolder));
    fm->Init();
}

}  // namespace ty::content
