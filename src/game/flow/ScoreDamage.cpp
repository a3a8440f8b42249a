#include "game/flow/ScoreDamage.h"

#include "platform/core/FailSoft.h"
#include "platform/tween/Tween.h"

namespace ty {

void PlusDamageItem::Init(int score, const UiIcon& picture) {
    if (plusText) plusText->text = "+ " + std::to_string(score);
    if (icon) {
        icon->sprite = picture.sprite;
        icon->color = picture.color;
        icon->shape = picture.shape;
    }
    engine().Destroy(&gameObject(), kLifetime);
    auto getAlpha = [](CanvasGroup& g) { return g.alpha; };
    auto setAlpha = [](CanvasGroup& g, float a) { g.alpha = a; };
    // Timeline in seconds: faded in by 0.5, held until 1.0, faded out by 1.5, rise finished at
    // 2.0, destroyed at 2.5.
    DoFloat(_Group, getAlpha, setAlpha, 1.0f, 0.5f);
    DoFloat(_Group, getAlpha, setAlpha, 0.0f, 0.5f).SetDelay(1.0f);
    Vector3 p = transform().localPosition();
    DoLocalMove(transform(), {p.x, kRise, p.z}, 2.0f);
}

void ScoreDamage::SpawnPlusScore(int score, int /*partID*/) {
    if (transform().childCount() > 2 || !isCanSpawn) return;
    TY_FAIL_NULL(this, plusDamageTemplate, "the score pop-up has no item template");
    if (_icons.empty()) {
        TY_WARN_ONCE(this, "ScoreDamage: no icons to pick from on '" + gameObject().name + "'");
        return;
    }
    GameObject* popup = engine().Instantiate(*plusDamageTemplate.get(), &transform());
    size_t pick = static_cast<size_t>(random().Range(0, static_cast<int>(_icons.size())));
    if (auto* item = popup->GetComponent<PlusDamageItem>()) item->Init(score, _icons[pick]);
    isCanSpawn = false;
}

void ScoreDamage::Update() {
    if (isCanSpawn) return;
    if (timer < kCooldown) {
        timer += time().deltaTime;
        return;
    }
    timer = 0.0f;
    isCanSpawn = true;
}

}  // namespace ty
