#include "content/EditorScriptHooks.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "content/ScriptValues.h"
#include "game/editor/CameraEditor.h"
#include "game/editor/EditorController.h"
#include "game/editor/EditorObject.h"
#include "game/editor/EditorStateUI.h"
#include "game/editor/Slot.h"
#include "game/flow/UIController.h"
#include "game/maps/JsonSaveLoad.h"
#include "game/maps/LevelModifiedList.h"
#include "platform/core/NumberArgument.h"
#include "platform/core/QuoteText.h"
#include "platform/core/ScriptHooks.h"
#include "platform/ui/Widgets.h"

namespace ty::content {
namespace {

constexpr double kMaxDistance = 1e6;

using Args = std::vector<std::string>;

// Runs `op` on the scene's editor, or says there is none.
template <class Op>
ActionDef EditorAction(const char* usage, int minArgs, int maxArgs, Op op) {
    return {usage, minArgs, maxArgs, [op](Engine& e, const Args& a, std::string& err) -> bool {
                EditorController* editor = EditorController::instance.get();
                if (!editor) {
                    err = "this scene has no editor";
                    return false;
                }
                return op(e, *editor, a, err);
            }};
}

bool Point(const Args& a, size_t from, const char* action, Vector3& out, std::string& err) {
    float xyz[3];
    if (!ParseNumbers({a.data() + from, 3}, {-kMaxDistance, kMaxDistance}, xyz, err)) {
        err = std::string(action) + " " + err;
        return false;
    }
    out = {xyz[0], xyz[1], xyz[2]};
    return true;
}

CameraEditor* Fly(EditorController& editor, std::string& err) {
    CameraEditor* cam = editor._CameraEditor.get();
    if (!cam) err = "the editor has no fly camera";
    return cam;
}

// The interface's slider, moved as a finger would: its listeners run.
bool MoveSlider(EditorController& editor, Ref<Slider> EditorStateUI::*which, float value,
                std::string& err) {
    EditorStateUI* ui = editor._EditorStateUI.get();
    Slider* s = ui ? (ui->*which).get() : nullptr;
    if (!s) {
        err = "the editor interface has no such slider";
        return false;
    }
    s->SetValue(value);
    return true;
}

nlohmann::ordered_json Placed(const EditorObject& o) {
    return {{"id", o.objectID},
            {"uid", o.uid},
            {"pos", JsonVec(o.transform().localPosition())},
            {"rot", JsonVec(o.transform().localEulerAngles())}};
}

const char* PanelName(EditorStateUI::Panel p) {
    switch (p) {
        case EditorStateUI::Panel::Shop:
            return "Shop";
        case EditorStateUI::Panel::Idle:
            return "Idle";
        case EditorStateUI::Panel::Placing:
            return "Placing";
    }
    return "?";
}

void UiCall(void (UIController::*op)(), const char* name, ScriptHooks& hooks) {
    hooks.Register(name, {name, 0, 0, [op](Engine&, const Args&, std::string& err) {
                              UIController* ui = UIController::instance.get();
                              if (!ui) {
                                  err = "this scene has no in-game interface";
                                  return false;
                              }
                              (ui->*op)();
                              return true;
                          }});
}

}  // namespace

void RegisterEditorScriptHooks(ScriptHooks& hooks) {
    UiCall(&UIController::OpenEditor, "OpenEditor", hooks);
    UiCall(&UIController::CloseEditor, "CloseEditor", hooks);
    // The shop slot of catalogue id ID (of kind TYPE, props by default), pressed: a locked
    // slot asks for its advertisement.
    hooks.Register("EditorSpawn",
                   EditorAction("EditorSpawn ID [TYPE]", 1, 2,
                                [](Engine& e, EditorController&, const Args& a, std::string& err) {
                                    auto id = ParseNumber(a[0], {0, 1e6, true}, err);
                                    auto type = a.size() > 1 ? ParseNumber(a[1], {0, 1, true}, err)
                                                             : std::optional<double>(0);
                                    if (!id || !type) {
                                        err = "EditorSpawn " + err;
                                        return false;
                                    }
                                    for (Slot* s : e.FindObjectsOfType<Slot>(true))
                                        if (s->objectID == static_cast<int>(*id) &&
                                            static_cast<int>(s->_type) == static_cast<int>(*type)) {
                                            s->SpawnObject();
                                            return true;
                                        }
                                    err = "the shop has no slot for id " + a[0];
                                    return false;
                                }));
    // Moves the view so that the held object's target is the point.
    hooks.Register(
        "EditorAim",
        EditorAction("EditorAim X Y Z", 3, 3,
                     [](Engine&, EditorController& ed, const Args& a, std::string& err) {
                         Vector3 p;
                         if (!Point(a, 0, "EditorAim", p, err)) return false;
                         CameraEditor* cam = Fly(ed, err);
                         if (!cam) return false;
                         if (!ed.isObjectSelected() || !ed.pointRay) {
                             err = "nothing is held (EditorLookAt turns the view)";
                             return false;
                         }
                         cam->MoveViewTo(p - ed.pointRay->forward() * ed.distanceRuntime);
                         return true;
                     }));
    hooks.Register("EditorLookAt",
                   EditorAction("EditorLookAt X Y Z", 3, 3,
                                [](Engine&, EditorController& ed, const Args& a, std::string& err) {
                                    Vector3 p;
                                    if (!Point(a, 0, "EditorLookAt", p, err)) return false;
                                    CameraEditor* cam = Fly(ed, err);
                                    if (cam) cam->LookAt(p);
                                    return cam != nullptr;
                                }));
    hooks.Register("EditorMove",
                   EditorAction("EditorMove X Y Z", 3, 3,
                                [](Engine&, EditorController& ed, const Args& a, std::string& err) {
                                    Vector3 p;
                                    if (!Point(a, 0, "EditorMove", p, err)) return false;
                                    CameraEditor* cam = Fly(ed, err);
                                    if (cam) cam->MoveViewTo(p);
                                    return cam != nullptr;
                                }));
    // Absolute view angles in degrees: yaw right of the body's forward, pitch down.
    hooks.Register("EditorView",
                   EditorAction("EditorView YAW PITCH", 2, 2,
                                [](Engine&, EditorController& ed, const Args& a, std::string& err) {
                                    float yp[2];
                                    if (!ParseNumbers({a.data(), 2}, {-360, 360}, yp, err)) {
                                        err = "EditorView " + err;
                                        return false;
                                    }
                                    CameraEditor* cam = Fly(ed, err);
                                    if (cam) cam->Look(yp[0] - cam->yaw(), yp[1] - cam->pitch());
                                    return cam != nullptr;
                                }));
    hooks.Register("EditorRotate",
                   EditorAction("EditorRotate X|Y|Z VALUE", 2, 2,
                                [](Engine&, EditorController& ed, const Args& a, std::string& err) {
                                    auto v = ParseNumber(a[1], {-1, 1}, err);
                                    if (!v) {
                                        err = "EditorRotate " + err;
                                        return false;
                                    }
                                    Ref<Slider> EditorStateUI::*which =
                                        a[0] == "X" || a[0] == "x"   ? &EditorStateUI::_sliderRX
                                        : a[0] == "Y" || a[0] == "y" ? &EditorStateUI::_sliderRY
                                        : a[0] == "Z" || a[0] == "z" ? &EditorStateUI::_sliderRZ
                                                                     : nullptr;
                                    if (!which) {
                                        err = "EditorRotate: the axis is X, Y or Z, not " +
                                              QuoteText(a[0]);
                                        return false;
                                    }
                                    if (!ed.isObjectSelected()) {
                                        err = "nothing is held";
                                        return false;
                                    }
                                    return MoveSlider(ed, which, static_cast<float>(*v), err);
                                }));
    hooks.Register("EditorDistance",
                   EditorAction("EditorDistance METRES", 1, 1,
                                [](Engine&, EditorController& ed, const Args& a, std::string& err) {
                                    auto v = ParseNumber(a[0], {0, kMaxDistance}, err);
                                    if (!v) {
                                        err = "EditorDistance " + err;
                                        return false;
                                    }
                                    return MoveSlider(ed, &EditorStateUI::_distanceSlider,
                                                      static_cast<float>(*v), err);
                                }));
    hooks.Register("EditorUndo",
                   EditorAction("EditorUndo", 0, 0,
                                [](Engine&, EditorController& ed, const Args&, std::string& err) {
                                    if (ed.Undo()) return true;
                                    err = "nothing to undo";
                                    return false;
                                }));
    hooks.Register("EditorRedo",
                   EditorAction("EditorRedo", 0, 0,
                                [](Engine&, EditorController& ed, const Args&, std::string& err) {
                                    if (ed.Redo()) return true;
                                    err = "nothing to redo";
                                    return false;
                                }));
    // Writes the open document under NAME in the scene's folder, as the save dialog would.
    hooks.Register("EditorSave",
                   {"EditorSave NAME...", 1, -1, [](Engine&, const Args& a, std::string& err) {
                        JsonSaveLoad* doc = JsonSaveLoad::instance.get();
                        if (!doc) {
                            err = "this scene has no map document";
                            return false;
                        }
                        std::string name;
                        for (const std::string& w : a) name += (name.empty() ? "" : " ") + w;
                        if (doc->SaveMap(name)) return true;
                        err = "the map could not be written to " + QuoteText(doc->filePath);
                        return false;
                    }});

    hooks.Register("editor", [](Engine&, nlohmann::ordered_json& r) {
        EditorController* ed = EditorController::instance.get();
        if (!ed) return;
        nlohmann::ordered_json j;
        if (EditorStateUI* ui = ed->_EditorStateUI.get()) {
            j["panel"] = PanelName(ui->shownPanel);
            j["pickupEnabled"] = ui->pickupEnabled;
            j["copyEnabled"] = ui->copyEnabled;
        }
        const EditorObject* held = ed->heldObject();
        j["held"] = held ? Placed(*held) : nlohmann::ordered_json();
        nlohmann::ordered_json placed = nlohmann::ordered_json::array();
        if (Transform* c = ed->spawnedObjectConteiner.get())
            for (int i = 0; i < c->childCount(); ++i)
                if (const EditorObject* o =
                        c->GetChild(i)->gameObject().GetComponent<EditorObject>();
                    o && !o->uid.empty() && o != held)
                    placed.push_back(Placed(*o));
        j["placedCount"] = placed.size();
        j["placed"] = std::move(placed);
        if (JsonSaveLoad* doc = JsonSaveLoad::instance.get()) {
            j["documentEntries"] = doc->_Level.Objects.size();
            j["fileName"] = doc->fileName;
        }
        j["undo"] = ed->history().undoCount();
        j["redo"] = ed->history().redoCount();
        if (UIController* ui = UIController::instance.get()) j["isNeedSave"] = ui->isNeedSave;
        j["distance"] = ed->distanceRuntime;
        if (CameraEditor* cam = ed->_CameraEditor.get())
            j["camera"] = JsonVec(cam->transform().position());
        if (LevelModifiedList* list = LevelModifiedList::instance.get())
            j["unlockedItems"] = list->UnlockedItems;
        r["editor"] = std::move(j);
    });
}

}  // namespace ty::content
