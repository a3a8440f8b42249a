#include "game/maps/FilesInit.h"

#include "game/maps/FileChecker.h"
#include "game/maps/LevelModifiedList.h"
#include "game/maps/LevelPanel.h"
#include "game/maps/MapNames.h"
#include "game/maps/MapRows.h"
#include "game/menus/MainMenuUI.h"

namespace ty {

void FileSlot::VisitRefs(RefRemapper& r) {
    r(_FilesInit);
    r(fileNameText);
    r(selectedObject);
    r(modInfo);
}

void FileSlot::Start() {
    if (fileNameText) fileNameText->text = fileName;
    LevelModifiedList* opened = LevelModifiedList::instance.get();
    const bool locked = ClassifyMapName(fileName) == MapNameClass::Modified &&
                        (!opened || !opened->isLevelOpened(fileName));
    if (modInfo) modInfo->SetActive(locked);
}

void FileSlot::SelectFile() {
    if (_FilesInit) _FilesInit->SelectFile(id);
}

void FileSlot::Select(bool value) {
    if (selectedObject) selectedObject->SetActive(value);
}

void FilesInit::VisitRefs(RefRemapper& r) {
    r(fileSlotTemplate);
    r(contentTransform);
    for (auto& s : _FileSlots) r(s);
}

void FilesInit::Init() {
    _FileSlots.clear();
    MainMenuUI* menu = MainMenuUI::instance.get();
    FileChecker* checker = FileChecker::instance.get();
    if (!menu || !checker || !fileSlotTemplate || !contentTransform) return;
    const auto names = checker->GetFilesInDirectory(menu->currentSceneSelected, withDefoult);
    for (size_t i = 0; i < names.size(); ++i) {
        const int id = static_cast<int>(i);
        Ref<FilesInit> self(this);
        GameObject* row = MakeRow(engine(), *fileSlotTemplate, *contentTransform, [self, id] {
            if (self) self->SelectFile(id);
        });
        row->name = "MapRow" + std::to_string(id);  // scripts press rows by name
        FileSlot* slot = row->GetComponent<FileSlot>();
        if (!slot) slot = row->AddComponent<FileSlot>();
        slot->id = id;
        slot->fileName = MapNameOfFile(names[i]);
        slot->_FilesInit = self;
        _FileSlots.push_back(Ref<FileSlot>(slot));
    }
}

void FilesInit::ClearFiles() {
    if (contentTransform) ClearRows(engine(), *contentTransform);
    _FileSlots.clear();
}

void FilesInit::SelectFile(int id) {
    std::string chosen;
    for (size_t i = 0; i < _FileSlots.size(); ++i) {
        if (!_FileSlots[i]) continue;
        const bool on = static_cast<int>(i) == id;
        _FileSlots[i]->Select(on);
        if (on) chosen = _FileSlots[i]->fileName;
    }
    if (id < 0 || id >= static_cast<int>(_FileSlots.size()) || !_FileSlots[size_t(id)]) return;
    if (MainMenuUI* menu = MainMenuUI::instance.get())
        if (menu->_LevelPanel) menu->_LevelPanel->SelectFile(chosen);
}

}  // namespace ty
