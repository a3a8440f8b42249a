#pragma once
// Builders for interface content: one palette and one look for every panel,
// button and label of the game's screens. Canvases keep at least
// kCanvasMinimum units in both directions at every window shape (4:3 gives
// exactly that, 16:9 gives 1920 x 1080, a portrait window a tall canvas), so
// a screen laid out to fit 1440 x 1080 from its corners and centre fits all.
// Modal boxes are opaque; only the heads-up panels let the scene show through.
#include <functional>
#include <string>

#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"

namespace ty {
class Button;
class Engine;
class GameObject;
class Slider;
class Text;
class Toggle;
}  // namespace ty

namespace ty::content::ui {

namespace palette {
inline const Color kPanel{0.10f, 0.12f, 0.18f, 0.88f};
inline const Color kPanelLight{0.18f, 0.21f, 0.30f, 0.95f};
inline const Color kModal{0.12f, 0.14f, 0.21f, 1.0f};
inline const Color kModalLight{0.20f, 0.23f, 0.32f, 1.0f};
inline const Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
inline const Color kBlue = Color::FromHex(0x2F80ED);
inline const Color kRed = Color::FromHex(0xE5484D);
inline const Color kGreen = Color::FromHex(0x30A46C);
inline const Color kYellow = Color::FromHex(0xF5B82E);
inline const Color kPurple = Color::FromHex(0x8E4EC6);
inline const Color kSlate = Color::FromHex(0x4A5468);
inline const Color kText = Color::white();
inline const Color kOutline{0.05f, 0.06f, 0.10f, 0.9f};
}  // namespace palette

inline constexpr Vector2 kCanvasMinimum{1440, 1080};

// A canvas over the screen, scaled so it keeps at least kCanvasMinimum units.
GameObject* MakeCanvas(Engine& e, const std::string& name, int sortingOrder = 0);

// "Rookie" -> "ROOKIE", for button labels made from names.
std::string Upper(std::string s);

// A rect pinned to `anchor` of its parent: size, offset of the pivot from the anchor.
GameObject* Rect(Engine& e, const std::string& name, GameObject* parent, Vector2 anchor,
                 Vector2 size, Vector2 position = {0, 0}, Vector2 pivot = {0.5f, 0.5f});
// A rect filling its parent, inset by `inset` on every side.
GameObject* Fill(Engine& e, const std::string& name, GameObject* parent, float inset = 0);

// A rounded, outlined panel background on `g`.
void PanelLook(GameObject* g, Color color = palette::kPanel, float radius = 28);

Text* Label(Engine& e, const std::string& name, GameObject* parent, const std::string& text,
            float size, Vector2 anchor, Vector2 boxSize, Vector2 position = {0, 0});

struct ButtonStyle {
    Color color = palette::kBlue;
    float fontSize = 40;
    bool round = false;  // a circle instead of a rounded rectangle
};

// A labelled button named `name`; `onClick` may be empty.
Button* MakeButton(Engine& e, const std::string& name, GameObject* parent, const std::string& label,
                   Vector2 anchor, Vector2 size, Vector2 position, ButtonStyle style = {},
                   std::function<void()> onClick = {});

// A titled row with a switch, kept in the settings store under `key`.
Toggle* SettingSwitch(Engine& e, const std::string& name, GameObject* parent,
                      const std::string& label, const std::string& key, int onValue, int offValue,
                      Vector2 position);

// The controls of the settings page: sound, sound effects, look sensitivity,
// advertisements and analytics.
void SettingsControls(Engine& e, GameObject* page);

}  // namespace ty::content::ui
