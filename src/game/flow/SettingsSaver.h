#pragma once
// Puts changed settings on the disk soon after they change rather than only
// at exit, so a crash or a kill loses at most the last moment: changes are
// gathered for `delaySeconds` of real time and written together, and Flush
// writes at once (the game calls it at every change of game state and the
// saver at pause, quit and scene change). A save that fails is told once on
// the notice banner, and retried every `retrySeconds` while the game goes on.
// Main thread only.
#include <string>

#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"

namespace ty {

class SettingsSaver : public Behaviour<SettingsSaver> {
public:
    static inline SceneSingleton<SettingsSaver> instance;

    float delaySeconds = 0.5f;
    float retrySeconds = 5.0f;

    void Awake() override { instance.Claim(*this); }
    void Update() override;
    void OnDestroy() override { Flush(); }
    void OnApplicationPause(bool) override { Flush(); }
    void OnApplicationQuit() override { Flush(); }

    // Writes what changed now; false when it could not.
    bool Flush();
    // Flush on the scene's saver, when there is one.
    static void FlushNow();

private:
    double dirtySince_ = -1.0;  // unscaled time the first unsaved change was seen
    double retryAt_ = 0.0;
    std::string toldError_;
};

}  // namespace ty
