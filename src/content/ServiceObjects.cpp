#include "content/ServiceObjects.h"

#include <string>
#include <vector>

#include "content/Humanoid.h"
#include "content/SpinWheelPanel.h"
#include "content/UiKit.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"
#include "services/AdOverlay.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEventSender.h"
#include "services/SocialSdkInit.h"

namespace ty::content {

using namespace ui;
using namespace ui::palette;

namespace {

constexpr int kOverlayOrder = 1100;  // over everything, the scene fade included

UiImage* Box(Engine& e, const std::string& name, GameObject* parent, Vector2 anchor, Vector2 size,
             Vector2 position, Color color, float radius = 0) {
    auto* img = Rect(e, name, parent, anchor, size, position)->AddComponent<UiImage>(color);
    img->cornerRadius = radius;
    img->raycastTarget = false;
    return img;
}

Text* Line(Engine& e, const std::string& name, GameObject* parent, const std::string& text,
           float size, Vector2 anchor, Vector2 box, Vector2 position, Color color = kText) {
    Text* t = Label(e, name, parent, text, size, anchor, box, position);
    t->color = color;
    return t;
}

// The right half of a card: a kicker, a headline and a few lines of body text.
void Copy(Engine& e, GameObject* card, const std::string& kicker, const std::string& headline,
          const std::string& body, const std::string& where) {
    Line(e, "Kicker", card, kicker, 34, {1, 1}, {520, 50}, {-300, -50}, kYellow)->alignment =
        TextAnchor::MiddleLeft;
    Line(e, "Headline", card, headline, 64, {1, 1}, {520, 90}, {-300, -125})->alignment =
        TextAnchor::MiddleLeft;
    Text* b = Line(e, "Body", card, body, 34, {1, 1}, {520, 200}, {-300, -280});
    b->wrap = true;
    b->bold = false;
    b->alignment = TextAnchor::UpperLeft;
    Line(e, "Where", card, where, 30, {1, 0}, {520, 60}, {-300, 50}, Color::FromHex(0x9FE0B0))
        ->alignment = TextAnchor::MiddleLeft;
}

// A picture frame on the left half of a card.
GameObject* Picture(Engine& e, GameObject* card, Color sky) {
    GameObject* frame = Rect(e, "Picture", card, {0, 0.5f}, {480, 440}, {270, 0});
    auto* img = frame->AddComponent<UiImage>(sky);
    img->cornerRadius = 24;
    img->raycastTarget = false;
    img->outlineColor = Color(1, 1, 1, 0.25f);
    img->outlineWidth = 3;
    return frame;
}

// A standing figure of boxes in a skin's colours, feet at `feet` inside `parent`.
void Figure(Engine& e, GameObject* parent, Vector2 feet, float s, const Skin& skin) {
    struct Piece {
        Vector2 p, size;
        Color c;
    };
    const Piece pieces[] = {
        {{-22, 10}, {36, 20}, skin.shoes},
        {{22, 10}, {36, 20}, skin.shoes},
        {{-18, 80}, {30, 120}, skin.trousers},
        {{18, 80}, {30, 120}, skin.trousers},
        {{0, 150}, {84, 30}, skin.trousers},
        {{0, 215}, {90, 110}, skin.shirt},
        {{-62, 205}, {28, 110}, skin.shirt},
        {{62, 205}, {28, 110}, skin.shirt},
        {{-62, 140}, {26, 26}, skin.skin},
        {{62, 140}, {26, 26}, skin.skin},
        {{0, 310}, {70, 72}, skin.skin},
        {{0, 350}, {76, 18}, skin.hair},
        {{-15, 312}, {10, 12}, Color::FromHex(0x1A1A22)},
        {{15, 312}, {10, 12}, Color::FromHex(0x1A1A22)},
    };
    for (const Piece& p : pieces)
        Box(e, "Piece", parent, {0.5f, 0}, p.size * s, {feet.x + p.p.x * s, feet.y + p.p.y * s},
            p.c, 4 * s);
}

GameObject* Card(Engine& e, GameObject* cards, const std::string& name) {
    GameObject* c = Fill(e, name, cards);
    c->SetActive(false);
    return c;
}

std::vector<Ref<GameObject>> BuildCards(Engine& e, GameObject* cards) {
    std::vector<Ref<GameObject>> out;
    // A map.
    GameObject* map = Card(e, cards, "AdCardMap");
    GameObject* pic = Picture(e, map, Color::FromHex(0x8FD3F4));
    Box(e, "Sun", pic, {0, 1}, {70, 70}, {75, -70}, Color::FromHex(0xFFE08A), 35);
    Box(e, "Ground", pic, {0.5f, 0}, {480, 120}, {0, 60}, Color::FromHex(0x7BC86C), 20);
    Box(e, "Tower", pic, {0.5f, 0}, {120, 200}, {120, 220}, Color::FromHex(0xA7B1B7), 6);
    Box(e, "Slope", pic, {0.5f, 0}, {200, 34}, {-60, 200}, Color::FromHex(0x5DADE2), 6);
    Box(e, "Wall", pic, {0.5f, 0}, {60, 90}, {-170, 165}, Color::FromHex(0xC0504D), 4);
    Box(e, "Crate", pic, {0.5f, 0}, {54, 54}, {-10, 147}, Color::FromHex(0xC68642), 4);
    Box(e, "Crate2", pic, {0.5f, 0}, {44, 44}, {40, 142}, Color::FromHex(0xC68642), 4);
    Figure(e, pic, {120, 320}, 0.28f, Skins().front());
    Copy(e, map, "NEW MAP", "PLAYGROUND",
         "Ramps, walls, crates and a long slope to tumble down. Knock it all over!",
         "MAIN MENU > MAPS > PLAYGROUND");
    out.emplace_back(map);

    // A skin.
    const auto& skins = Skins();
    const Skin& look = skins.size() > 1 ? skins[1] : skins.front();
    GameObject* skin = Card(e, cards, "AdCardSkin");
    GameObject* stage = Picture(e, skin, Color::FromHex(0x2B3350));
    Box(e, "Spot", stage, {0.5f, 0}, {300, 60}, {0, 70}, Color(1, 1, 1, 0.18f), 30);
    Figure(e, stage, {0, 70}, 0.95f, look);
    Copy(e, skin, "NEW LOOK", Upper(look.name),
         "Tumble in style: a fresh skin for every crash, fall and flight.", "MAIN MENU > SKINS");
    out.emplace_back(skin);

    // A tip.
    GameObject* tip = Card(e, cards, "AdCardTip");
    GameObject* board = Picture(e, tip, Color::FromHex(0x30A46C));
    auto* badge = Box(e, "Badge", board, {0.5f, 0.5f}, {260, 260}, {0, 40}, kYellow);
    badge->shape = UiImage::Shape::Circle;
    Line(e, "Mark", &badge->gameObject(), "!", 180, {0.5f, 0.5f}, {200, 220}, {0, 0},
         Color::FromHex(0x1B2136));
    Line(e, "Caption", board, "SLOW-MO", 44, {0.5f, 0}, {440, 70}, {0, 70});
    Copy(e, tip, "TIP", "SLOW MOTION",
         "Press SLOW-MO and drag the SPEED slider to watch every crash bone by bone.",
         "IN ANY MAP: SLOW-MO");
    out.emplace_back(tip);
    return out;
}

std::vector<Ref<GameObject>> BuildBannerCards(Engine& e, GameObject* strip) {
    const auto& skins = Skins();
    const std::string look = Upper((skins.size() > 1 ? skins[1] : skins.front()).name);
    const std::vector<std::string> lines = {
        "NEW MAP: PLAYGROUND. Tumble down the long slope!",
        "NEW LOOK: " + look + " on the SKINS page",
        "TIP: ragdoll from the tower for a big score",
    };
    std::vector<Ref<GameObject>> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        GameObject* c = Fill(e, "AdBannerCard" + std::to_string(i), strip);
        auto* tag = Box(e, "AdTag", c, {0, 0.5f}, {64, 40}, {46, 0}, kYellow, 8);
        Line(e, "Label", &tag->gameObject(), "AD", 24, {0.5f, 0.5f}, {60, 36}, {0, 0},
             Color::FromHex(0x1B2136));
        Line(e, "Text", c, lines[i], 26, {0, 0.5f}, {660, 50}, {420, 0})->alignment =
            TextAnchor::MiddleLeft;
        c->SetActive(false);
        out.emplace_back(c);
    }
    return out;
}

void BuildAdOverlay(Engine& e) {
    GameObject* canvas = MakeCanvas(e, "AdOverlay", kOverlayOrder);
    auto* overlay = canvas->AddComponent<AdOverlay>();

    GameObject* full = Fill(e, "AdFullScreen", canvas);
    full->AddComponent<UiImage>(
        Color(0.02f, 0.03f, 0.06f, 0.97f));  // takes every tap meant for the game
    GameObject* card = Rect(e, "AdCard", full, {0.5f, 0.5f}, {1240, 860});
    PanelLook(card, kModal, 36);
    Line(e, "AdTitle", card, "Advertisement", 40, {0, 1}, {400, 60}, {250, -55},
         Color(0.75f, 0.78f, 0.86f));
    ButtonStyle close;
    close.color = kSlate;
    close.round = true;
    close.fontSize = 44;
    Button* x = MakeButton(e, "BtnAdClose", card, "X", {1, 1}, {100, 100}, {-70, -70}, close, [] {
        if (AdOverlay* o = AdOverlay::instance.get()) o->Close();
    });
    GameObject* cards = Rect(e, "AdCards", card, {0.5f, 0.5f}, {1140, 500}, {0, 25});
    Text* countdown = Line(e, "AdCountdown", card, "", 34, {0.5f, 0}, {1100, 56}, {0, 120});
    GameObject* track = Rect(e, "AdProgress", card, {0.5f, 0}, {1000, 22}, {0, 65});
    auto* trackImg = track->AddComponent<UiImage>(Color(1, 1, 1, 0.12f));
    trackImg->cornerRadius = 11;
    trackImg->raycastTarget = false;
    auto* bar = Fill(e, "AdProgressFill", track)->AddComponent<UiImage>(kYellow);
    bar->cornerRadius = 11;
    bar->raycastTarget = false;
    bar->fillAmount = 0;
    full->SetActive(false);

    GameObject* strip =
        Rect(e, "AdBanner", canvas, {0.5f, 1}, {760, overlay->bannerHeight}, {0, 0}, {0.5f, 1});
    auto* stripImg = strip->AddComponent<UiImage>(Color::black());
    strip->SetActive(false);

    overlay->fullScreen = Ref<GameObject>(full);
    overlay->countdownText = Ref<Text>(countdown);
    overlay->countdownBar = Ref<UiImage>(bar);
    overlay->closeButton = Ref<Button>(x);
    overlay->cards = BuildCards(e, cards);
    overlay->banner = Ref<GameObject>(strip);
    overlay->bannerBackground = Ref<UiImage>(stripImg);
    overlay->bannerCards = BuildBannerCards(e, strip);
}

}  // namespace

void BuildServices(Engine& e) {
    AdsManager::Create(e);
    e.CreateGameObject("SocialSdk")->AddComponent<SocialSdkInit>();
    e.CreateGameObject("AnalyticsEventSender")->AddComponent<AnalyticsEventSender>();
    // The first overlay stays for the whole run; later scenes need not build another.
    if (!AdOverlay::instance) BuildAdOverlay(e);
    BuildSpinWheel(e);
}

}  // namespace ty::content
