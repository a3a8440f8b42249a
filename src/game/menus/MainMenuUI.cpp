#include "game/menus/MainMenuUI.h"

#include "game/flow/LevelLoader.h"
#include "game/flow/StoredSettings.h"
#include "game/flow/UIController.h"
#include "game/maps/FileManager.h"
#include "game/maps/LevelPanel.h"
#include "game/player/MainMenuCamera.h"
#include "game/progression/SpinWheelController.h"
#include "game/skins/PlayerSkinUI.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Ui.h"
#include "services/AnalyticsEventSender.h"

namespace ty {

void MainMenuUI::VisitRefs(RefRemapper& r) {
    r(MainMenuGroup);
    r(FilesGroup);
    r(LevelsGroup);
    r(SettingsGroup);
    r(SkinsGroup);
    r(_LevelPanel);
    r(_FileManager);
    r(hScoreText);
    r(_PlayerSkinUI);
}

void MainMenuUI::Start() {
    int best = StoredHighScore(engine().settings());
    if (hScoreText) hScoreText->text = UIController::FormatScore(best);
    if (LevelLoader::instance) LevelLoader::instance->FadeOff();
}

void MainMenuUI::Show(const Ref<CanvasGroup>& group, bool value) {
    if (!group) return;
    group->alpha = value ? 1.0f : 0.0f;
    group->interactable = value;
    group->blocksRaycasts = value;
}

void MainMenuUI::ActiveFiles(bool value) {
    if (value && _FileManager) _FileManager->Init();
    Show(FilesGroup, value);
}

void MainMenuUI::OpenCloseFiles(bool value) {
    ActiveMainMenu(!value);
    ActiveFiles(value);
}

void MainMenuUI::OpenCloseLevels(bool value) {
    ActiveMainMenu(!value);
    ActiveLevels(value);
    if (value && _LevelPanel) _LevelPanel->CloseFolder();
    currentSceneSelected.clear();
}

void MainMenuUI::OpenCloseSettings(bool value) {
    ActiveMainMenu(!value);
    ActiveSettings(value);
}

void MainMenuUI::OpenCloseSkins(bool value) {
    ActiveMainMenu(!value);
    ActiveSkins(value);
    MainMenuCamera* cam = MainMenuCamera::instance.get();
    if (value) {
        if (cam) cam->MoveToSkin();
    } else {
        if (PlayerSkinUI* p = _PlayerSkinUI.get()) p->ResetSkinUI();
        if (cam) cam->MoveToMenu();
    }
}

void MainMenuUI::SelectScene() {
    if (!currentSceneSelected.empty() && _LevelPanel) _LevelPanel->OpenFolder();
}

void MainMenuUI::ActiveSpinWheel() {
    if (SpinWheelController* w = SpinWheelController::instance.get()) w->ActiveSpinWheel(true);
}

void MainMenuUI::PlaySelected() {
    const std::string& scene = currentSceneSelected.empty() ? defaultScene : currentSceneSelected;
    if (SettingsStore* s = engine().settings()) s->SetString("FileName", currentFileSelected);
    // The event goes with the fade; a scene without a loader opens the map at once.
    if (LevelLoader::instance)
        if (AnalyticsEventSender* a = AnalyticsEventSender::instance.get())
            a->SendEventStartLevel(scene);
    LevelLoader::Load(engine(), scene);
}

}  // namespace ty
