#pragma once
// A view into the scene. The highest-`depth` active camera without a target
// texture draws the screen; a camera with a target texture draws into it.
//
// Screen points are pixels with the origin at the bottom-left corner and z the
// distance in metres in front of the camera; viewport points run 0..1 the same way.
// The engine frame is left-handed (X right, Y up, Z forward); worldToCameraMatrix()
// is where it turns into OpenGL's right-handed eye frame (Z negated, looking down -Z).
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Matrix4x4.h"
#include "platform/render/Ray.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderTexture.h"

namespace ty {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in metres
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    LayerMask cullingMask = LayerMask::Everything();
    std::shared_ptr<RenderTexture> targetTexture;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // Draws this camera now (into its target texture when it has one). Where nothing can
    // draw it (no renderer, or a headless one without off-screen GL) it is a no-op, except
    // that a target texture is filled with the clear colour.
    // An enabled camera with a target texture also draws every frame, so keep one-off
    // cameras (thumbnails) disabled and call this.
    void Render();

    // The camera that draws the screen, or null.
    static Camera* main(const Engine& engine);

    void OnEnable() override;
    void OnDisable() override;

private:
    render_detail::Listing<Camera> listing_;
};

// The OpenGL eye-space view of a pose in the engine frame (see Camera.h's header comment).
Matrix4x4 ViewMatrixFromPose(Vector3 position, Quaternion rotation);

}  // namespace ty
