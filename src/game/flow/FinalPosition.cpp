#include "game/flow/FinalPosition.h"

#include <cmath>
#include <cstdio>

#include "game/editor/Spawner.h"
#include "game/flow/GameManager.h"
#include "platform/core/FailSoft.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"

namespace ty {

std::string FinalPosition::FormatMetres(float d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", std::round(d));
    return buf;
}

void FinalPosition::ActiveFinalPos(bool value, Vector3 pos) {
    isActive = value;
    if (value) {
        if (_canvas && _canvas->activeSelf()) return;  // one bonus per run
        if (_canvas) _canvas->SetActive(true);
        if (line) line->SetActive(true);
        transform().setPosition(pos);
        Vector3 spawn = Spawner::instance ? Spawner::instance->transform().position() : Vector3{};
        float d = Vector3::Distance(spawn, pos);
        distanceText = "DISTANCE " + FormatMetres(d) + " m";
        scoreText = "+ " + FormatMetres(d);
        if (distanceLabel) distanceLabel->text = distanceText;
        if (scoreLabel) scoreLabel->text = scoreText;
        // The labels round but the bonus drops the fraction: 12.7 m reads 13 and passes 12 to
        // PlusScore.
        if (GameManager::instance)
            GameManager::instance->PlusScore(static_cast<int>(std::trunc(d)), -1);
    } else if (_canvas && _canvas->activeSelf()) {
        _canvas->SetActive(false);
        if (line) line->SetActive(false);
    }
}

void FinalPosition::Update() {
    if (!isActive) return;
    Transform* cam = _camera.get();
    if (!cam) {
        Camera* main = Camera::main(engine());
        TY_FAIL_NULL(this, main, "no camera for the distance marker to face");
        cam = &main->transform();
    }
    Vector3 d = cam->position() - transform().position();
    d.y = 0;
    if (d.sqrMagnitude() > 1e-6f) transform().setRotation(Quaternion::LookRotation(d));
}

}  // namespace ty
