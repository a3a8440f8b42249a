#pragma once
// The end-of-run marker: stands where the ragdoll came to rest, shows the
// distance from the spawn point and pays it once as a score bonus.
#include <string>

#include "platform/core/Core.h"
#include "platform/ui/Graphic.h"

namespace ty {

class FinalPosition : public Behaviour<FinalPosition> {
public:
    Ref<GameObject> _canvas;
    Ref<GameObject> line;
    std::string distanceText;
    std::string scoreText;
    // The marker's labels; they show the two strings above.
    Ref<Text> distanceLabel;
    Ref<Text> scoreLabel;
    // Absent: the main camera.
    Ref<Transform> _camera;
    bool isActive = false;

    void ActiveFinalPos(bool value, Vector3 pos);
    void Update() override;
    void VisitRefs(RefRemapper& r) override {
        r(_canvas);
        r(line);
        r(distanceLabel);
        r(scoreLabel);
        r(_camera);
    }

    // Whole metres, halves away from zero ("F0").
    static std::string FormatMetres(float d);
};

}  // namespace ty
