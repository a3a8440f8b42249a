#include "content/MapNotices.h"

#include "content/MapTools.h"
#include "content/UiKit.h"
#include "game/flow/NoticeBanner.h"
#include "game/flow/SettingsSaver.h"
#include "game/maps/MapDropReceiver.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace ty::content {

using namespace ui;
using namespace ui::palette;

void BuildMapNotices(Engine& e) {
    // Over the interface, under the scene fade.
    GameObject* canvas = MakeCanvas(e, "NoticeCanvas", 900);
    auto* banner = canvas->AddComponent<NoticeBanner>();
    canvas->AddComponent<SettingsSaver>();
    // Between the side columns of the game's buttons at every window shape.
    GameObject* panel = Rect(e, "NoticePanel", canvas, {0.5f, 1}, {820, 150}, {0, -240});
    PanelLook(panel, Color(0.55f, 0.16f, 0.18f, 0.95f), 30);
    panel->GetComponent<UiImage>()->raycastTarget = false;
    Text* text = Label(e, "NoticeText", panel, "", 30, {0.5f, 0.5f}, {780, 140});
    text->wrap = true;
    panel->SetActive(false);
    banner->panel = Ref<GameObject>(panel);
    banner->messageText = Ref<Text>(text);

    auto* drop = e.CreateGameObject("MapDropReceiver")->AddComponent<MapDropReceiver>();
    drop->knownScenes = MapSceneNames(e);
}

}  // namespace ty::content
