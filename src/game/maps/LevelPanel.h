#pragma once
// The level panel of the main menu: pick a map scene (its picture shows), open
// its folder, pick one of its maps (its thumbnail shows, or the scene's
// picture when it has none) and play it. A variant map ("modified" in its
// name) first asks for a rewarded advertisement, once per run of the app
// (LevelModifiedList); without an ads manager it plays at once. Playing
// stores the map under the "FileName" setting and loads its scene, which opens
// that file. Main thread only.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/Graphic.h"

namespace ty {

class FilesInit;

class SceneSlotUI : public Behaviour<SceneSlotUI> {
public:
    std::string sceneName;
    int id = 0;
    Ref<GameObject> selectedObject;
    std::string levelSprite;  // sprite name of the scene's picture

    void VisitRefs(RefRemapper& r) override { r(selectedObject); }
    // The slot's button.
    void SelectScene();
    void Select(bool value);
};

class LevelPanel : public Behaviour<LevelPanel> {
public:
    // Sprite the selected map's thumbnail is shown under.
    static constexpr const char* kPreviewSprite = "level-preview";

    Ref<FilesInit> _FilesInit;
    Ref<UiImage> selectedLevelImage;
    Ref<Text> selectedLevelText;
    Ref<GameObject> rPanelScene;
    Ref<GameObject> rPanelFile;
    Ref<GameObject> btnOpen;
    Ref<GameObject> btnPlay;
    Ref<GameObject> panelLevel;
    Ref<GameObject> panelFile;
    Ref<GameObject> DateObject;
    Ref<Text> dateText;  // inside DateObject: the map's creation and edit dates
    Ref<Text> btnLoadText;
    std::vector<Ref<SceneSlotUI>> _SceneSlots;
    Ref<GameObject> adsLevelIcon;
    int currentSlotIDSelected = -1;

    void Start() override;
    void VisitRefs(RefRemapper& r) override;

    // Back to the scene list; both selections are cleared.
    void CloseFolder();
    void RefreshSelectedScene(int id);
    // The open button: MainMenuUI::SelectScene.
    void SelectScene();
    void OpenFolder();
    void SelectFile(const std::string& fileName);
    // The play (or unlock) button.
    void LoadLevel();
    void RewardLoad();

    // True when the selected map is a variant not yet unlocked in this run.
    bool SelectedFileLocked() const;

private:
    void ShowPicture(const std::string& sprite);
    // The scene slot selected, or null.
    SceneSlotUI* SelectedSlot() const;
};

}  // namespace ty
