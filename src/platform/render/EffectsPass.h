#pragma once
// Lines and particles: camera-facing quads of every enabled LineRenderer and
// ParticleSystem on the camera's layers, gathered into one stream buffer and drawn
// blended in a single call, fogged like the meshes.
#include <cstddef>

namespace ty {
struct RenderSettings;
struct RenderStats;
}  // namespace ty

namespace ty::render_detail {

struct CameraView;
struct RenderRegistry;

class EffectsPass {
public:
    EffectsPass();
    ~EffectsPass();
    EffectsPass(const EffectsPass&) = delete;
    EffectsPass& operator=(const EffectsPass&) = delete;

    void Draw(const RenderRegistry& registry, const CameraView& view,
              const RenderSettings& settings, RenderStats& stats);

private:
    unsigned program_ = 0;
    int viewProj_ = -1, camPos_ = -1, fogColor_ = -1, fog_ = -1;
    unsigned vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;  // bytes in the buffer
};

}  // namespace ty::render_detail
