#include "platform/render/Screen.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace ty {

namespace {
struct ScreenSize {
    int width = 1280;
    int height = 720;
};

const Window* WindowOf(const Engine& engine) {
    const Renderer* r = engine.GetSystem<Renderer>();
    return r ? r->window() : nullptr;
}

const ScreenSize& HeadlessSize(const Engine& engine) {
    static constexpr ScreenSize kUnset;
    const ScreenSize* s = engine.FindState<ScreenSize>();
    return s ? *s : kUnset;
}
}  // namespace

int Screen::width(const Engine& engine) {
    if (const Window* w = WindowOf(engine)) return std::max(1, w->drawableWidth());
    return HeadlessSize(engine).width;
}

int Screen::height(const Engine& engine) {
    if (const Window* w = WindowOf(engine)) return std::max(1, w->drawableHeight());
    return HeadlessSize(engine).height;
}

void Screen::SetSize(Engine& engine, int width, int height) {
    ScreenSize& s = engine.State<ScreenSize>();
    s.width = std::max(1, width);
    s.height = std::max(1, height);
}

}  // namespace ty
