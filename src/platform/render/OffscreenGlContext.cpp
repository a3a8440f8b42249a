#include "platform/render/OffscreenGlContext.h"

// EGL's headers and epoxy's GL header cannot share a file, so nothing here draws.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace ty::render_detail {

namespace {

std::string EglFailure(const char* call) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(call) + " failed (EGL error " + code + ")";
}

bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

EGLDisplay SurfacelessDisplay() {
    if (!HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS),
                      "EGL_MESA_platform_surfaceless"))
        return EGL_NO_DISPLAY;
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

struct Opened {
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

// A current 3.3 core context on `display`, or the reason there is none (leaving no
// context behind). The display stays initialised for the rest of the process: displays
// are per process anyway, and Mesa's terminate unloads its driver without freeing all
// that the driver allocated.
bool Open(EGLDisplay display, bool surfaceless, Opened& out, std::string& why) {
    if (!eglInitialize(display, nullptr, nullptr)) {
        why = EglFailure("eglInitialize");
        return false;
    }
    auto fail = [&](std::string reason) {
        if (out.context != EGL_NO_CONTEXT) eglDestroyContext(display, out.context);
        if (out.surface != EGL_NO_SURFACE) eglDestroySurface(display, out.surface);
        out = {};
        why = std::move(reason);
        return false;
    };
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (surfaceless && !HasExtension(extensions, "EGL_KHR_surfaceless_context"))
        return fail("no surfaceless contexts");
    if (!eglBindAPI(EGL_OPENGL_API)) return fail(EglFailure("eglBindAPI(OpenGL)"));

    // clang-format off
    const EGLint configAttribs[] = {
        EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_SURFACE_TYPE, surfaceless ? 0 : EGL_PBUFFER_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
        EGL_NONE};
    // clang-format on
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1)
        return fail("no OpenGL config");

    // clang-format off
    const EGLint contextAttribs[] = {
        EGL_CONTEXT_MAJOR_VERSION_KHR, 3, EGL_CONTEXT_MINOR_VERSION_KHR, 3,
        EGL_CONTEXT_OPENGL_PROFILE_MASK_KHR, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT_KHR,
        EGL_CONTEXT_FLAGS_KHR, EGL_CONTEXT_OPENGL_FORWARD_COMPATIBLE_BIT_KHR,
        EGL_NONE};
    // clang-format on
    out.context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (out.context == EGL_NO_CONTEXT) return fail(EglFailure("OpenGL 3.3 core context"));
    if (!surfaceless) {
        const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        out.surface = eglCreatePbufferSurface(display, config, pbufferAttribs);
        if (out.surface == EGL_NO_SURFACE) return fail(EglFailure("eglCreatePbufferSurface"));
    }
    if (!eglMakeCurrent(display, out.surface, out.surface, out.context))
        return fail(EglFailure("eglMakeCurrent"));
    return true;
}

}  // namespace

std::unique_ptr<OffscreenGlContext> OffscreenGlContext::Create(std::string* why) {
    auto made = [](EGLDisplay display, const Opened& opened) {
        std::unique_ptr<OffscreenGlContext> c(new OffscreenGlContext());
        c->display_ = display;
        c->context_ = opened.context;
        c->surface_ = opened.surface;
        return c;
    };
    Opened opened;
    std::string surfacelessWhy = "no surfaceless platform", defaultWhy = "no default display";
    if (EGLDisplay d = SurfacelessDisplay(); d != EGL_NO_DISPLAY) {
        if (Open(d, true, opened, surfacelessWhy)) return made(d, opened);
    }
    if (EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY); d != EGL_NO_DISPLAY) {
        if (Open(d, false, opened, defaultWhy)) return made(d, opened);
    }
    if (why) *why = "surfaceless: " + surfacelessWhy + "; default display: " + defaultWhy;
    return nullptr;
}

OffscreenGlContext::~OffscreenGlContext() {
    if (eglGetCurrentContext() == context_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
}

bool OffscreenGlContext::MakeCurrent() {
    if (eglGetCurrentContext() == context_) return true;
    auto surface = static_cast<EGLSurface>(surface_);
    return eglMakeCurrent(display_, surface, surface, context_) == EGL_TRUE;
}

}  // namespace ty::render_detail
