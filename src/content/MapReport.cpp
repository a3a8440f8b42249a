#include "content/MapReport.h"

#include <nlohmann/json.hpp>

#include "game/flow/NoticeBanner.h"
#include "game/flow/UIController.h"
#include "game/maps/FileManager.h"
#include "game/maps/FilesInit.h"
#include "game/maps/JsonSaveLoad.h"
#include "game/maps/LevelModifiedList.h"
#include "game/maps/LevelPanel.h"
#include "game/menus/MainMenuUI.h"
#include "platform/core/Core.h"
#include "platform/core/ScriptHooks.h"
#include "platform/ui/Ui.h"

namespace ty::content {
namespace {

int PlacedObjects(Engine& e) {
    int n = 0;
    for (const auto& root : e.activeScene().roots())
        if (root->tag == "SpawnerConteiner") n += root->transform().childCount();
    return n;
}

bool Shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }

}  // namespace

void RegisterMapReportFields(ScriptHooks& hooks) {
    hooks.Register("map", [](Engine& e, nlohmann::ordered_json& r) {
        nlohmann::ordered_json m;
        if (JsonSaveLoad* doc = JsonSaveLoad::instance.get()) {
            m["fileName"] = doc->fileName;
            m["openError"] = doc->openError();
            m["objects"] = doc->_Level.Objects.size();
            m["placed"] = PlacedObjects(e);
            m["filePath"] = doc->filePath;
        }
        if (UIController* ui = UIController::instance.get()) {
            m["isNeedSave"] = ui->isNeedSave;
            m["message"] = Shown(ui->panelError) && ui->errorText ? ui->errorText->text : "";
            m["saveDialog"] = Shown(ui->panelSave);
            m["saveName"] = ui->_InputField ? ui->_InputField->text() : "";
        }
        if (NoticeBanner* b = NoticeBanner::instance.get()) {
            m["notice"] = b->lastMessage();
            m["noticeShown"] = b->shown();
        }
        if (LevelModifiedList* l = LevelModifiedList::instance.get()) {
            m["levelsOpened"] = l->levelsOpened;
            m["unlocked"] = l->UnlockedItems;
        }
        if (MainMenuUI* menu = MainMenuUI::instance.get()) {
            nlohmann::ordered_json p;
            p["scene"] = menu->currentSceneSelected;
            p["file"] = menu->currentFileSelected;
            if (LevelPanel* lp = menu->_LevelPanel.get()) {
                p["playLabel"] = lp->btnLoadText ? lp->btnLoadText->text : "";
                p["playShown"] = Shown(lp->btnPlay);
                p["picture"] = lp->selectedLevelImage ? lp->selectedLevelImage->sprite : "";
                nlohmann::ordered_json rows = nlohmann::ordered_json::array();
                if (FilesInit* list = lp->_FilesInit.get())
                    for (auto& s : list->_FileSlots)
                        if (s)
                            rows.push_back({{"name", s->fileName}, {"badge", Shown(s->modInfo)}});
                p["rows"] = std::move(rows);
            }
            if (FileManager* fm = menu->_FileManager.get()) {
                nlohmann::ordered_json folders = nlohmann::ordered_json::array();
                for (auto& f : fm->_FolderSlots)
                    if (f && f->fileNameText) folders.push_back(f->fileNameText->text);
                p["folders"] = std::move(folders);
                nlohmann::ordered_json own = nlohmann::ordered_json::array();
                for (auto& s : fm->_FileSlots)
                    if (s && s->gameObject().activeSelf()) own.push_back(s->fileName);
                p["ownMaps"] = std::move(own);
            }
            m["menu"] = std::move(p);
        }
        r["map"] = std::move(m);
    });
}

}  // namespace ty::content
