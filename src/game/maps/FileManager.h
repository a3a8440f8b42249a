#pragma once
// The file manager of the main menu (MY MAPS): one row per map folder with
// the number of the player's own maps in it; opening a folder lists those own
// maps, and the selected one can be deleted. Shipped maps are neither counted
// nor listed, so they can never be deleted here. Main thread only.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/Graphic.h"

namespace ty {

class FolderSlot : public Behaviour<FolderSlot> {
public:
    std::string folderName;
    int id = 0;
    Ref<Text> fileNameText;
    Ref<GameObject> selectedObject;

    void Start() override { RefreshFolder(); }
    void VisitRefs(RefRemapper& r) override;
    // "<folder> (<own maps>)".
    void RefreshFolder();
    void Select(bool value);
};

class FileSlotManager : public Behaviour<FileSlotManager> {
public:
    std::string fileName;
    int id = 0;
    Ref<Text> fileNameText;
    Ref<GameObject> selectedObject;

    void Start() override;
    void VisitRefs(RefRemapper& r) override;
    void Select(bool value);
};

class FileManager : public Behaviour<FileManager> {
public:
    std::string currentSelectedFolders;
    std::string currentSelectedFile;
    Ref<GameObject> foldersPanel;
    Ref<GameObject> filesPanel;
    Ref<GameObject> btnOpenFolder;
    Ref<GameObject> btnDelete;
    Ref<GameObject> rightPanelFolder;
    Ref<GameObject> rightPanelFile;
    Ref<GameObject> fileSlotTemplate;
    Ref<Transform> contentTransform;
    std::vector<Ref<FileSlotManager>> _FileSlots;
    std::vector<Ref<FolderSlot>> _FolderSlots;

    void VisitRefs(RefRemapper& r) override;

    // When the screen opens.
    void Init();
    void CloseFolder();
    void ActiveFoldersPanel(bool value);
    void ActiveFilesPanel(bool value);
    // -1 deselects every folder.
    void SelectFolder(int id);
    void OpenFolder();
    void SelectFile(int id);
    // Deletes the selected map's file; nothing selected: nothing happens.
    void DeleteFile();
    void RefreshFolders();
};

}  // namespace ty
