#include "game/maps/FileManager.h"

#include "game/maps/FileChecker.h"
#include "game/maps/MapFolders.h"
#include "game/maps/MapLibrary.h"
#include "game/maps/MapNames.h"
#include "game/maps/MapRows.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace ty {

namespace {
void SetActive(const Ref<GameObject>& g, bool value) {
    if (g) g->SetActive(value);
}
}  // namespace

void FolderSlot::VisitRefs(RefRemapper& r) {
    r(fileNameText);
    r(selectedObject);
}

void FolderSlot::RefreshFolder() {
    FileChecker* checker = FileChecker::instance.get();
    const int count = checker ? checker->GetCountFiles(folderName) : 1;
    if (fileNameText) fileNameText->text = folderName + " (" + std::to_string(count) + ")";
}

void FolderSlot::Select(bool value) {
    if (selectedObject) selectedObject->SetActive(value);
}

void FileSlotManager::VisitRefs(RefRemapper& r) {
    r(fileNameText);
    r(selectedObject);
}

void FileSlotManager::Start() {
    if (fileNameText) fileNameText->text = fileName;
}

void FileSlotManager::Select(bool value) {
    if (selectedObject) selectedObject->SetActive(value);
}

void FileManager::VisitRefs(RefRemapper& r) {
    r(foldersPanel);
    r(filesPanel);
    r(btnOpenFolder);
    r(btnDelete);
    r(rightPanelFolder);
    r(rightPanelFile);
    r(fileSlotTemplate);
    r(contentTransform);
    for (auto& s : _FileSlots) r(s);
    for (auto& s : _FolderSlots) r(s);
}

void FileManager::Init() {
    SetActive(btnOpenFolder, false);
    SetActive(btnDelete, false);
    currentSelectedFolders.clear();
    CloseFolder();
}

void FileManager::CloseFolder() {
    ActiveFoldersPanel(true);
    ActiveFilesPanel(false);
    SelectFolder(-1);
    RefreshFolders();
    currentSelectedFile.clear();
    if (contentTransform) ClearRows(engine(), *contentTransform);
    _FileSlots.clear();
}

void FileManager::ActiveFoldersPanel(bool value) {
    SetActive(foldersPanel, value);
    SetActive(rightPanelFolder, value);
}

void FileManager::ActiveFilesPanel(bool value) {
    SetActive(filesPanel, value);
    SetActive(rightPanelFile, value);
    if (value) SetActive(btnDelete, false);
}

void FileManager::SelectFolder(int id) {
    for (auto& slot : _FolderSlots)
        if (slot) slot->Select(false);
    if (id == -1) return;
    SetActive(btnOpenFolder, true);
    if (id < 0 || id >= static_cast<int>(_FolderSlots.size())) return;
    if (FolderSlot* slot = _FolderSlots[static_cast<size_t>(id)].get()) {
        slot->Select(true);
        currentSelectedFolders = slot->folderName;
    }
}

void FileManager::OpenFolder() {
    ActiveFoldersPanel(false);
    ActiveFilesPanel(true);
    _FileSlots.clear();
    FileChecker* checker = FileChecker::instance.get();
    if (!checker || !fileSlotTemplate || !contentTransform) return;
    // Rows of an earlier listing go before the new ones arrive.
    ClearRows(engine(), *contentTransform);
    const auto names = checker->GetFilesInDirectory(currentSelectedFolders, false);
    for (size_t i = 0; i < names.size(); ++i) {
        const int id = static_cast<int>(i);
        Ref<FileManager> self(this);
        GameObject* row = MakeRow(engine(), *fileSlotTemplate, *contentTransform, [self, id] {
            if (self) self->SelectFile(id);
        });
        row->name = "MyMapRow" + std::to_string(id);  // scripts press rows by name
        FileSlotManager* slot = row->GetComponent<FileSlotManager>();
        if (!slot) slot = row->AddComponent<FileSlotManager>();
        slot->id = id;
        slot->fileName = MapNameOfFile(names[i]);
        _FileSlots.push_back(Ref<FileSlotManager>(slot));
    }
}

void FileManager::SelectFile(int id) {
    for (auto& slot : _FileSlots)
        if (slot) slot->Select(false);
    if (id < 0 || id >= static_cast<int>(_FileSlots.size())) return;
    FileSlotManager* slot = _FileSlots[static_cast<size_t>(id)].get();
    if (!slot) return;
    SetActive(btnDelete, true);
    slot->Select(true);
    currentSelectedFile = slot->fileName;
}

void FileManager::DeleteFile() {
    if (currentSelectedFile.empty()) return;
    const std::string dir = MapFolders::Of(engine()).persistentDataDir;
    const std::string path = MapFilePath(dir, currentSelectedFolders, currentSelectedFile);
    // A row whose name lost a ".level" of its own names no file: nothing to delete.
    if (files::Exists(path)) {
        if (files::Delete(path))
            Log::Info("map deleted: " + path);
        else
            Log::Warning("map not deleted: " + path);
    }
    for (auto& slot : _FileSlots)
        if (slot && slot->fileName == currentSelectedFile) {
            slot->gameObject().SetActive(false);
            break;
        }
    SetActive(btnDelete, false);
    for (auto& slot : _FileSlots)
        if (slot) slot->Select(false);
    currentSelectedFile.clear();
}

void FileManager::RefreshFolders() {
    for (auto& slot : _FolderSlots)
        if (slot) slot->RefreshFolder();
}

}  // namespace ty
