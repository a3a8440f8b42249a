#pragma once
// One camera's pose and view-projection as the passes of one draw share them.
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"

namespace ty::render_detail {

struct CameraView {
    const Camera& camera;
    Vector3 position;
    Vector3 forward;
    Matrix4x4 viewProj;
    Frustum frustum;

    explicit CameraView(const Camera& cam)
        : camera(cam),
          position(cam.transform().position()),
          forward(cam.transform().forward()),
          viewProj(cam.projectionMatrix() * cam.worldToCameraMatrix()),
          frustum(viewProj) {}
};

}  // namespace ty::render_detail
