#pragma once
// The sky gradient with a sun glow, drawn after the opaque meshes only where they left
// the far plane, so the covered part of the screen is not shaded twice.
namespace ty {
struct RenderSettings;
}

namespace ty::render_detail {

struct CameraView;
struct SceneLighting;

class SkyPass {
public:
    SkyPass();
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    // Leaves depth writes and culling on, as the mesh draws expect.
    void Draw(const CameraView& view, const RenderSettings& settings,
              const SceneLighting& lighting);

private:
    unsigned program_ = 0;
    unsigned emptyVao_ = 0;
    int invViewProj_ = -1, camPos_ = -1, top_ = -1, horizon_ = -1, ground_ = -1, sunDir_ = -1,
        sunColor_ = -1;
};

}  // namespace ty::render_detail
