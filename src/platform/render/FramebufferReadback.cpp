#include "platform/render/FramebufferReadback.h"

#include <epoxy/gl.h>

#include <cstring>
#include <vector>

namespace ty::render_detail {

RgbaImage ReadFramebufferPixels(unsigned fbo, int width, int height, bool opaque) {
    RgbaImage img;
    img.width = width;
    img.height = height;
    if (width <= 0 || height <= 0) return img;
    img.rgba.resize(static_cast<size_t>(width) * height * 4);
    std::vector<uint8_t> raw(img.rgba.size());
    GLint prev = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &prev);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    if (fbo == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(prev));
    // GL rows run bottom to top.
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&img.rgba[static_cast<size_t>(y) * row],
                    &raw[static_cast<size_t>(height - 1 - y) * row], row);
    if (opaque)
        for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

}  // namespace ty::render_detail
