#include "game/flow/LevelLoader.h"

#include "platform/core/FailSoft.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"

namespace ty {

void LevelLoader::Awake() { instance.Claim(*this); }

namespace {
Tween FadeTo(const Ref<CanvasGroup>& group, float alpha) {
    KillTweensOf(group);
    Tween t = DoFloat(
        group, [](CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float a) { g.alpha = a; },
        alpha, LevelLoader::kFadeSeconds);
    t.SetUpdate(true);
    return t;
}
}  // namespace

void LevelLoader::FadeOff() {
    TY_FAIL_NULL(this, _Group, "the level loader has no overlay to fade");
    _Group->blocksRaycasts = false;
    _Group->interactable = false;
    FadeTo(_Group, 0.0f);
}

void LevelLoader::LoadLevel(const std::string& levelName) {
    if (_Group) {
        _Group->blocksRaycasts = true;
        _Group->interactable = true;
        FadeTo(_Group, 1.0f);
    }
    StartCoroutine(LoadAfterDelay(levelName));
}

Routine LevelLoader::LoadAfterDelay(std::string levelName) {
    co_await WaitSecondsRealtime{kLoadDelay};
    engine().LoadScene(levelName);
}

void LevelLoader::Load(Engine& engine, const std::string& levelName) {
    if (instance)
        instance->LoadLevel(levelName);
    else
        engine.LoadScene(levelName);
}

}  // namespace ty
