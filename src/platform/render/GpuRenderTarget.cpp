#include "platform/render/GpuRenderTarget.h"

#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/render/FramebufferReadback.h"
#include "platform/render/RenderTexture.h"

namespace ty::render_detail {

namespace {
struct GlTarget : RenderTexture::Backing {
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
    std::weak_ptr<bool> alive;
    ~GlTarget() override {
        if (alive.expired()) return;  // the context went first and took the objects with it
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &color);
        glDeleteRenderbuffers(1, &depth);
    }
    RgbaImage Read() const override {
        if (alive.expired()) return {};
        return ReadFramebufferPixels(fbo, w, h, false);
    }
};
}  // namespace

GpuTargetView GpuRenderTargets::Ensure(RenderTexture& rt) {
    auto* t = dynamic_cast<GlTarget*>(rt.backing.get());
    if (!t || t->w != rt.width() || t->h != rt.height() || t->alive.expired()) {
        auto g = std::make_shared<GlTarget>();
        g->w = rt.width();
        g->h = rt.height();
        g->alive = alive_;
        glGenFramebuffers(1, &g->fbo);
        glGenTextures(1, &g->color);
        glBindTexture(GL_TEXTURE_2D, g->color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g->w, g->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenRenderbuffers(1, &g->depth);
        glBindRenderbuffer(GL_RENDERBUFFER, g->depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, g->w, g->h);
        glBindFramebuffer(GL_FRAMEBUFFER, g->fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g->color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  g->depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("renderer: a render texture's framebuffer is incomplete");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        rt.backing = g;
        t = g.get();
    }
    return {t->fbo, t->w, t->h};
}

}  // namespace ty::render_detail
