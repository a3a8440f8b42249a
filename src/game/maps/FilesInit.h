#pragma once
// The level panel's file list: one row per map of the scene picked in the main
// menu, shipped maps included (withDefoult), each naming its map without the
// ".level" extension. A locked variant map carries a badge until it has been
// played in this run of the app. Main thread only.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/Graphic.h"

namespace ty {

class FilesInit;

class FileSlot : public Behaviour<FileSlot> {
public:
    std::string fileName;
    int id = 0;
    Ref<FilesInit> _FilesInit;
    Ref<Text> fileNameText;
    Ref<GameObject> selectedObject;
    Ref<GameObject> modInfo;

    void Start() override;
    void VisitRefs(RefRemapper& r) override;
    // The row's button.
    void SelectFile();
    void Select(bool value);
};

class FilesInit : public Behaviour<FilesInit> {
public:
    Ref<GameObject> fileSlotTemplate;
    Ref<Transform> contentTransform;
    std::vector<Ref<FileSlot>> _FileSlots;
    bool withDefoult = true;

    void VisitRefs(RefRemapper& r) override;
    // Lists the maps of MainMenuUI::currentSceneSelected.
    void Init();
    void ClearFiles();
    // Highlights row `id` only and hands its map to the level panel.
    void SelectFile(int id);
};

}  // namespace ty
