#include "game/weapons/NyanCat.h"

#include <cmath>

#include "game/weapons/Weapon.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/LineRenderer.h"

namespace ty {

void NyanCat::VisitRefs(RefRemapper& r) {
    r(_line);
    r(spawnPoint);
    r(mainCamera);
    r(_AudioSource);
}

void NyanCat::Start() {
    if (!mainCamera) mainCamera = Ref<Transform>(Weapon::HolderCamera(*this));
}

void NyanCat::ActiveCat(bool value) {
    isStart = value;
    if (AudioSource* a = _AudioSource.get()) {
        if (value && !a->isPlaying()) a->Play();
        if (!value) a->Stop();
    }
    if (LineRenderer* l = _line.get()) l->setEnabled(value);
    // Drawn this frame already, not where it was when last turned off.
    if (value) UpdateLine();
}

void NyanCat::Update() {
    if (isStart) UpdateLine();
}

std::vector<Vector3> NyanCat::BeamPoints(Vector3 start, Vector3 aim, double time, int count,
                                         float amplitude, float frequency, float speed) {
    std::vector<Vector3> points;
    if (count < 1) return points;
    points.reserve(static_cast<size_t>(count));
    points.push_back(start);
    for (int i = 1; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        const float wave = static_cast<float>(std::sin(time * speed + t * frequency));
        points.push_back(Vector3::Lerp(start, aim, t) + Vector3::up() * (amplitude * wave));
    }
    return points;
}

void NyanCat::UpdateLine() {
    LineRenderer* line = _line.get();
    if (!line) return;
    const Transform& from = mainCamera ? *mainCamera.get() : transform();
    bool hit = false;
    const Vector3 aim = Weapon::AimAlong(engine(), from, kBeamDistance, _LayerMask, hit);
    const Vector3 start = spawnPoint ? spawnPoint->position() : transform().position();
    line->useWorldSpace = true;
    line->positions =
        BeamPoints(start, aim, time().time, numberOfPoints, amplitude, frequency, speed);
}

}  // namespace ty
