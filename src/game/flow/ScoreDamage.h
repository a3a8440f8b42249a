#pragma once
// Score pop-ups: "+ N" with an icon, shown on the interface when a bone crack
// scores. At most one every half second and three alive at once; the rest
// are dropped (the points themselves were already counted).
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace ty {

// A picture a pop-up can carry: a named sprite, drawn as its colour and shape
// by painters without sprites.
struct UiIcon {
    std::string sprite;
    Color color = Color::white();
    UiImage::Shape shape = UiImage::Shape::Circle;
};

class PlusDamageItem : public Behaviour<PlusDamageItem> {
public:
    static constexpr float kLifetime = 2.5f;
    static constexpr float kRise = 200.0f;  // canvas units

    Ref<CanvasGroup> _Group;
    Ref<Text> plusText;
    Ref<UiImage> icon;

    // Fills the pop-up, animates it and destroys it after its lifetime.
    void Init(int score, const UiIcon& picture);
    void VisitRefs(RefRemapper& r) override {
        r(_Group);
        r(plusText);
        r(icon);
    }
};

class ScoreDamage : public Behaviour<ScoreDamage> {
public:
    static constexpr float kCooldown = 0.5f;

    Ref<GameObject> plusDamageTemplate;
    std::vector<UiIcon> _icons;
    bool isCanSpawn = true;
    float timer = 0.0f;

    // partID plays no part in the display.
    void SpawnPlusScore(int score, int partID);
    void Update() override;
    void VisitRefs(RefRemapper& r) override { r(plusDamageTemplate); }
};

}  // namespace ty
