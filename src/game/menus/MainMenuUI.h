#pragma once
// The main menu: the high score and five pages (menu, files, levels,
// settings, skins), one visible at a time. A hidden page is transparent and
// lets input through, so only the visible page reacts. It also holds the
// scene and map file picked for play.
#include <string>

#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace ty {

class FileManager;
class LevelPanel;
class PlayerSkinUI;

class MainMenuUI : public Behaviour<MainMenuUI> {
public:
    static inline SceneSingleton<MainMenuUI> instance;

    Ref<CanvasGroup> MainMenuGroup;
    Ref<CanvasGroup> FilesGroup;
    Ref<CanvasGroup> LevelsGroup;
    Ref<CanvasGroup> SettingsGroup;
    Ref<CanvasGroup> SkinsGroup;
    Ref<LevelPanel> _LevelPanel;
    Ref<FileManager> _FileManager;
    Ref<PlayerSkinUI> _PlayerSkinUI;
    Ref<Text> hScoreText;
    std::string currentSceneSelected;
    std::string currentFileSelected;
    // Started by the play button until the level panel picks maps.
    std::string defaultScene = "Playground";

    void Awake() override { instance.Claim(*this); }
    void Start() override;
    void VisitRefs(RefRemapper& r) override;

    void ActiveMainMenu(bool value) { Show(MainMenuGroup, value); }
    // Opening first resets the file manager.
    void ActiveFiles(bool value);
    void ActiveLevels(bool value) { Show(LevelsGroup, value); }
    void ActiveSettings(bool value) { Show(SettingsGroup, value); }
    void ActiveSkins(bool value) { Show(SkinsGroup, value); }
    void OpenCloseFiles(bool value);
    // Opening starts with no scene selected (the level panel back on its scene list).
    void OpenCloseLevels(bool value);
    void OpenCloseSettings(bool value);
    // Moves the menu camera to the showcase and back; closing resets the skin page.
    void OpenCloseSkins(bool value);
    // Opens the selected scene's folder in the level panel; none selected: nothing.
    void SelectScene();
    // Does nothing without a spin wheel.
    void ActiveSpinWheel();
    // The play path: the selected scene (or the default one) through the loader.
    void PlaySelected();

private:
    static void Show(const Ref<CanvasGroup>& group, bool value);
};

}  // namespace ty
