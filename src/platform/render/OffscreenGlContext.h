#pragma once
// A windowless OpenGL 3.3 core context through EGL, for drawing render textures in
// headless runs: Mesa's surfaceless platform when offered, else a 1 × 1 pbuffer on the
// default display. It has no default framebuffer worth drawing into; draw into
// framebuffer objects. Main thread only, like the window's context.
#include <memory>
#include <string>

namespace ty::render_detail {

class OffscreenGlContext {
public:
    // Made current on success; null, with the reason in `why`, where EGL offers none.
    static std::unique_ptr<OffscreenGlContext> Create(std::string* why);
    ~OffscreenGlContext();
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    // Another context (a second renderer's, a window's) may have been made current since.
    bool MakeCurrent();

private:
    OffscreenGlContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;  // the pbuffer, when the display is not surfaceless
};

}  // namespace ty::render_detail
