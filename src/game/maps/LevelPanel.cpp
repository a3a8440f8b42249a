#include "game/maps/LevelPanel.h"

#include "game/flow/LevelLoader.h"
#include "game/maps/FileChecker.h"
#include "game/maps/FilesInit.h"
#include "game/maps/LevelCheck.h"
#include "game/maps/LevelCodec.h"
#include "game/maps/LevelModifiedList.h"
#include "game/maps/MapNames.h"
#include "game/menus/MainMenuUI.h"
#include "platform/core/Log.h"
#include "platform/io/Png.h"
#include "platform/io/SettingsStore.h"
#include "platform/render/UiSprites.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEventSender.h"

namespace ty {

namespace {

void SetActive(const Ref<GameObject>& g, bool value) {
    if (g) g->SetActive(value);
}

LevelPanel* Panel() {
    MainMenuUI* menu = MainMenuUI::instance.get();
    return menu ? menu->_LevelPanel.get() : nullptr;
}

bool IsVariant(const std::string& name) { return ClassifyMapName(name) == MapNameClass::Modified; }

bool Unlocked(const std::string& name) {
    LevelModifiedList* list = LevelModifiedList::instance.get();
    return list && list->isItemUnlocked(LevelModifiedList::LevelKey(name));
}

}  // namespace

void SceneSlotUI::SelectScene() {
    if (LevelPanel* p = Panel()) p->RefreshSelectedScene(id);
}

void SceneSlotUI::Select(bool value) {
    if (selectedObject) selectedObject->SetActive(value);
    if (value)
        if (MainMenuUI* menu = MainMenuUI::instance.get()) menu->currentSceneSelected = sceneName;
}

void LevelPanel::VisitRefs(RefRemapper& r) {
    r(_FilesInit);
    r(selectedLevelImage);
    r(selectedLevelText);
    r(rPanelScene);
    r(rPanelFile);
    r(btnOpen);
    r(btnPlay);
    r(panelLevel);
    r(panelFile);
    r(DateObject);
    r(dateText);
    r(btnLoadText);
    for (auto& s : _SceneSlots) r(s);
    r(adsLevelIcon);
}

void LevelPanel::Start() {
    CloseFolder();
    currentSlotIDSelected = -1;
}

void LevelPanel::CloseFolder() {
    SetActive(panelLevel, true);
    SetActive(rPanelScene, true);
    SetActive(panelFile, false);
    SetActive(rPanelFile, false);
    SetActive(btnOpen, false);
    SetActive(btnPlay, false);
    SetActive(DateObject, false);
    SetActive(adsLevelIcon, false);
    if (selectedLevelImage) {
        selectedLevelImage->sprite.clear();
        selectedLevelImage->gameObject().SetActive(false);
    }
    if (selectedLevelText) selectedLevelText->text.clear();
    RefreshSelectedScene(-1);
    if (_FilesInit) _FilesInit->ClearFiles();
    if (MainMenuUI* menu = MainMenuUI::instance.get()) menu->currentFileSelected.clear();
    currentSlotIDSelected = -1;
}

void LevelPanel::RefreshSelectedScene(int id) {
    for (size_t i = 0; i < _SceneSlots.size(); ++i) {
        SceneSlotUI* slot = _SceneSlots[i].get();
        if (!slot) continue;
        if (static_cast<int>(i) != id) {
            slot->Select(false);
            continue;
        }
        slot->Select(true);
        SetActive(btnOpen, true);
        ShowPicture(slot->levelSprite);
        if (selectedLevelText) selectedLevelText->text = slot->sceneName;
        currentSlotIDSelected = id;
    }
}

void LevelPanel::SelectScene() {
    if (MainMenuUI* menu = MainMenuUI::instance.get()) menu->SelectScene();
}

void LevelPanel::OpenFolder() {
    if (_FilesInit) _FilesInit->Init();
    SetActive(panelLevel, false);
    SetActive(panelFile, true);
    SetActive(btnOpen, false);
    // The scene panel's controls (its back button) would sit under the file panel's.
    SetActive(rPanelScene, false);
    SetActive(rPanelFile, true);
}

SceneSlotUI* LevelPanel::SelectedSlot() const {
    if (currentSlotIDSelected < 0 || currentSlotIDSelected >= static_cast<int>(_SceneSlots.size()))
        return nullptr;
    return _SceneSlots[static_cast<size_t>(currentSlotIDSelected)].get();
}

void LevelPanel::ShowPicture(const std::string& sprite) {
    if (!selectedLevelImage) return;
    selectedLevelImage->sprite = sprite;
    selectedLevelImage->gameObject().SetActive(true);
}

void LevelPanel::SelectFile(const std::string& fileName) {
    MainMenuUI* menu = MainMenuUI::instance.get();
    if (menu) menu->currentFileSelected = fileName;
    FileChecker* checker = FileChecker::instance.get();
    const std::string json = checker ? checker->GetJsonFile(fileName) : std::string();
    SetActive(btnPlay, true);
    if (btnLoadText) btnLoadText->text = "PLAY";

    // The thumbnail, or the scene's picture when the map has none (or a bad one).
    SceneSlotUI* slot = SelectedSlot();
    std::string picture = slot ? slot->levelSprite : std::string();
    std::string error;
    std::optional<Level> level = json.empty() ? std::nullopt : LevelFromJson(json, &error);
    if (level && !level->LevelImage.empty()) {
        auto thumb = ReadThumbnail(*level, &error);
        auto image = thumb ? DecodePng(thumb->png, &error) : std::nullopt;
        if (image) {
            UiSprites::Of(engine()).Set(kPreviewSprite, std::move(*image));
            picture = kPreviewSprite;
        } else {
            Log::Warning("map '" + fileName + "': thumbnail not shown: " + error);
        }
    }
    ShowPicture(picture);
    // The dates are carried through from the file; show them when it has any.
    const bool dated = level && (!level->CreateDate.empty() || !level->EditDate.empty());
    SetActive(DateObject, dated);
    if (dated && dateText)
        dateText->text = "Created " + level->CreateDate + "   Edited " + level->EditDate;

    if (IsVariant(fileName)) {
        SetActive(DateObject, false);
        if (currentSlotIDSelected != -1 && !Unlocked(fileName)) {
            SetActive(adsLevelIcon, true);
            if (btnLoadText) btnLoadText->text = "UNLOCK";
            return;
        }
    }
    SetActive(adsLevelIcon, false);
}

bool LevelPanel::SelectedFileLocked() const {
    MainMenuUI* menu = MainMenuUI::instance.get();
    if (!menu || currentSlotIDSelected == -1) return false;
    return IsVariant(menu->currentFileSelected) && !Unlocked(menu->currentFileSelected);
}

void LevelPanel::LoadLevel() {
    MainMenuUI* menu = MainMenuUI::instance.get();
    if (!menu) return;
    AdsManager* ads = AdsManager::instance.get();
    if (SelectedFileLocked() && ads) {
        Ref<LevelPanel> self(this);
        ads->ShowRewardAD("load_map", menu->currentSceneSelected, [self] {
            if (self) self->RewardLoad();
        });
        return;
    }
    RewardLoad();
}

void LevelPanel::RewardLoad() {
    MainMenuUI* menu = MainMenuUI::instance.get();
    if (!menu) return;
    const std::string file = menu->currentFileSelected;
    const std::string scene = menu->currentSceneSelected;
    if (SettingsStore* s = engine().settings()) s->SetString("FileName", file);
    if (IsVariant(file))
        if (LevelModifiedList* list = LevelModifiedList::instance.get()) {
            const std::string key = LevelModifiedList::LevelKey(file);
            if (!list->isItemUnlocked(key)) list->AddItem(key);
            if (!list->isLevelOpened(file)) list->AddLevel(file);
        }
    if (LevelLoader::instance)
        if (AnalyticsEventSender* a = AnalyticsEventSender::instance.get())
            a->SendEventStartLevel(scene);
    LevelLoader::Load(engine(), scene);
}

}  // namespace ty
