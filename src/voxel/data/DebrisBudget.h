#pragma once
// The debris budget: how many fragment objects handed out by the voxel manager
// may lie about at once. Past it the oldest resting pieces (body asleep or
// ready to sleep, or no body) shrink away over kShrinkSeconds of game time
// and are handed back to the manager; while they shrink they have no collider
// and no body, so what lay on them falls. A piece that is still moving is
// left until it rests, unless the pieces reach twice the budget. A piece too
// restless to sleep for kRestlessSeconds without getting kRestlessDistance
// anywhere (wedged under a heavy prop, say, and buzzing there) is not going to
// rest: it goes too, budget or not, so that it does not keep the pile it
// touches awake. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>

#include "platform/core/Ref.h"
#include "platform/core/math/Vector.h"

namespace ty {

class GameObject;
class SettingsStore;

class DebrisBudget {
public:
    // Measured on the Playground: see bench/debris.cpp.
    static constexpr int kDefault = 150;
    static constexpr int kMin = 10;
    static constexpr int kMax = 2000;
    static constexpr const char* kSettingKey = "DebrisBudget";
    static constexpr float kShrinkSeconds = 0.5f;
    static constexpr float kRestlessSeconds = 8.0f;
    static constexpr float kRestlessDistance = 0.25f;

    // The stored budget; the default when there is none, and, with a warning, when the
    // stored value is not a whole number in [kMin, kMax].
    static int FromSettings(const SettingsStore* settings);

    int budget = kDefault;
    // Pieces sent away so far, and of those, the ones sent away for never coming to rest.
    int64_t sentAway = 0;
    int64_t sentAwayRestless = 0;

    // A piece just handed out, made from `tmpl`.
    void Track(GameObject& piece, GameObject& tmpl);
    // Pieces in the scene that are not on their way out.
    int Count() const;
    int ShrinkingCount() const;

    using Done = std::function<void(GameObject& piece, GameObject* tmpl)>;
    // Starts shrinking what is past the budget, shrinks the pieces on their way by `dt`
    // seconds and calls `done` for each that has gone to nothing.
    void Update(float dt, const Done& done);
    // Starts shrinking the oldest pieces, moving or not, until no more than the budget are
    // left: a new run starts within it.
    void Trim();

private:
    struct Piece {
        Ref<GameObject> object;
        Ref<GameObject> tmpl;
        float shrunk = -1.0f;   // seconds into shrinking; below 0 while not shrinking
        Vector3 scale;          // local scale when shrinking began
        float restless = 0.0f;  // seconds awake within kRestlessDistance of `anchor`
        Vector3 anchor;
    };
    static bool Resting(const GameObject& g);
    // True once `p` has buzzed in place for kRestlessSeconds.
    static bool Stuck(Piece& p, float dt);
    void StartShrinking(Piece& p);
    // Starts shrinking the oldest `excess` pieces (resting ones only, if asked).
    void ShrinkOldest(int excess, bool restingOnly);
    void DropGone();

    std::deque<Piece> pieces_;  // oldest first
};

}  // namespace ty
