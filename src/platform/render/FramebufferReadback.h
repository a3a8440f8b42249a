#pragma once
// Reading drawn pixels back from the GPU (screenshots, render textures).
#include "platform/io/Png.h"

namespace ty::render_detail {

// The colour of framebuffer `fbo` (0 = the window's back buffer) as RGBA rows top to
// bottom. `opaque` sets every alpha to 255, for targets whose alpha means nothing.
RgbaImage ReadFramebufferPixels(unsigned fbo, int width, int height, bool opaque);

}  // namespace ty::render_detail
