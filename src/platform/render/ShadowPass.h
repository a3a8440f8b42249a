#pragma once
// The shadow map: the light's depth view of the casters around the near part of a
// camera's view, fitted fresh for every camera drawn. Owns its depth texture.
#include <vector>

#include "platform/core/math/Matrix4x4.h"

namespace ty {
struct RenderSettings;
struct RenderStats;
}  // namespace ty

namespace ty::render_detail {

struct CameraView;
struct DrawItem;
struct SceneLighting;

// Where a drawn map lies; the defaults stand for no map.
struct ShadowMap {
    Matrix4x4 lightViewProj;
    float texelWorld = 0.05f;  // metres per map texel
};

class ShadowPass {
public:
    // Sides of at least 256 texels.
    explicit ShadowPass(int mapSize);
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    // `lighting` must have a light. Leaves the shadow framebuffer bound.
    ShadowMap Draw(const CameraView& view, const RenderSettings& settings,
                   const SceneLighting& lighting, const std::vector<DrawItem>& casters,
                   RenderStats& stats);
    unsigned texture() const { return texture_; }
    int size() const { return size_; }

private:
    unsigned program_ = 0;
    int mvp_ = -1;
    unsigned framebuffer_ = 0, texture_ = 0;
    int size_ = 0;
};

}  // namespace ty::render_detail
