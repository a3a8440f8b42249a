#pragma once
// The rainbow cat's beam: while the fire control is held (ActiveCat, bound to
// the weapon's start and end events) a line runs from the muzzle to where the
// camera's centre line meets something (75 m ahead when it meets nothing),
// rippling up and down along its length as game time passes, with a humming
// loop. The cats themselves are the weapon's projectiles. Main thread only.
#include <vector>

#include "platform/core/Core.h"

namespace ty {

class AudioSource;
class LineRenderer;

class NyanCat : public Behaviour<NyanCat> {
public:
    static constexpr float kBeamDistance = 75.0f;

    Ref<LineRenderer> _line;
    Ref<Transform> spawnPoint;
    // The player camera; taken from the holding character before the first frame when unset.
    Ref<Transform> mainCamera;
    Ref<AudioSource> _AudioSource;
    LayerMask _LayerMask = LayerMask::Everything();
    int numberOfPoints = 50;
    float amplitude = 1.0f;  // metres
    float frequency = 1.0f;  // radians over the beam's length
    float speed = 1.0f;      // radians per second of game time

    void Start() override;
    void Update() override;
    void VisitRefs(RefRemapper& r) override;

    // Turns the beam, its line and its sound on or off.
    void ActiveCat(bool value);
    // ActiveCat(true) and ActiveCat(false), for the weapon's start and end events.
    void StartBeam() { ActiveCat(true); }
    void StopBeam() { ActiveCat(false); }
    bool active() const { return isStart; }

    // The beam's points for a start, an aim point and a game time (the first point is
    // the start; every other one lies on the segment, raised by the ripple).
    static std::vector<Vector3> BeamPoints(Vector3 start, Vector3 aim, double time, int count,
                                           float amplitude, float frequency, float speed);

private:
    void UpdateLine();

    bool isStart = false;
};

}  // namespace ty
