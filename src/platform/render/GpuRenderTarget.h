#pragma once
// The GL side of RenderTexture: a framebuffer with a colour texture and a depth-stencil
// buffer, made on demand and owned by the texture's backing. Backings made by one set
// of targets turn inert (read empty, free nothing) once that set, and with it the GL
// context they lived in, is gone.
#include <memory>

namespace ty {
class RenderTexture;
}

namespace ty::render_detail {

struct GpuTargetView {
    unsigned framebuffer = 0;
    int width = 0, height = 0;
};

class GpuRenderTargets {
public:
    // The texture's framebuffer, (re)made when it has none of its size from this set.
    GpuTargetView Ensure(RenderTexture& texture);

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ty::render_detail
