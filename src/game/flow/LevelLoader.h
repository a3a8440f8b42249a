#pragma once
// The black overlay that fades the screen out, loads another scene and fades
// back in when that scene starts. The first one made survives scene loads;
// any later copy (every scene may bring one) removes itself. Fades and the
// wait run on real time, so leaving a paused (frozen) map still gets there.
#include <string>

#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"
#include "platform/ui/Canvas.h"

namespace ty {

class LevelLoader : public Behaviour<LevelLoader> {
public:
    static inline SceneSingleton<LevelLoader, SingletonRule::FirstSurvives> instance;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kLoadDelay = 1.0f;

    Ref<CanvasGroup> _Group;

    void Awake() override;
    void VisitRefs(RefRemapper& r) override { r(_Group); }

    // Lets input through and fades the overlay out.
    void FadeOff();
    // Blocks input, fades to black and loads `levelName` a second later.
    void LoadLevel(const std::string& levelName);

    // Through the loader when there is one, else at the end of this frame without a fade.
    static void Load(Engine& engine, const std::string& levelName);

private:
    Routine LoadAfterDelay(std::string levelName);
};

}  // namespace ty
