#include "platform/render/UiOverlay.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"

namespace ty::render_detail {

namespace {
// Reads the context's IO without leaving it current.
template <class F>
bool ReadIo(ImGuiContext* context, F read) {
    if (!context) return false;
    ImGuiContext* before = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context);
    bool v = read(ImGui::GetIO());
    ImGui::SetCurrentContext(before);
    return v;
}
}  // namespace

UiOverlay::UiOverlay(Window* window) : window_(window) {
    ImGuiContext* ctx = ImGui::CreateContext();
    context_ = ctx;
    ImGui::SetCurrentContext(ctx);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    fonts_.Build(*io.Fonts);
    io.FontDefault = fonts_.standard();
    ImGui::StyleColorsDark();
    if (window_) {
        ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window_->nativeWindow()),
                                     window_->glContext());
        ImGui_ImplOpenGL3_Init("#version 330 core");
        listener_ = window_->AddEventListener([ctx](const SDL_Event& e) {
            ImGuiContext* before = ImGui::GetCurrentContext();
            ImGui::SetCurrentContext(ctx);
            ImGui_ImplSDL2_ProcessEvent(&e);
            ImGui::SetCurrentContext(before);
        });
    }
}

UiOverlay::~UiOverlay() {
    ImGui::SetCurrentContext(context_);
    if (window_) {
        window_->RemoveEventListener(listener_);
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(context_);
}

void UiOverlay::MakeCurrent() const { ImGui::SetCurrentContext(context_); }

bool UiOverlay::wantsMouse() const {
    return ReadIo(context_, [](ImGuiIO& io) { return io.WantCaptureMouse; });
}
bool UiOverlay::wantsKeyboard() const {
    return ReadIo(context_, [](ImGuiIO& io) { return io.WantCaptureKeyboard; });
}

int UiOverlay::Add(Overlay overlay) {
    overlays_.emplace_back(nextId_, std::move(overlay));
    return nextId_++;
}

void UiOverlay::Remove(int id) {
    std::erase_if(overlays_, [id](const auto& o) { return o.first == id; });
}

void UiOverlay::Frame(Engine& engine) {
    BeginFrame(engine);
    // Copy: an overlay may add or remove overlays.
    auto overlays = overlays_;
    for (auto& [id, fn] : overlays)
        if (fn) fn();
    EndFrame();
}

void UiOverlay::BeginFrame(Engine& engine) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    if (window_) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    } else {
        io.DisplaySize = ImVec2(static_cast<float>(Screen::width(engine)),
                                static_cast<float>(Screen::height(engine)));
        io.DisplayFramebufferScale = ImVec2(1, 1);
        float dt = engine.time().unscaledDeltaTime;
        io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;
    }
    FeedScriptedPointer(engine);
    ImGui::NewFrame();
}

// Scripted pointers drive the interface exactly as a device would (ImGui's y runs down).
void UiOverlay::FeedScriptedPointer(Engine& engine) {
    const Input* input = engine.GetSystem<Input>();
    if (!input || (window_ && !input->pointerInjected())) return;
    ImGuiIO& io = ImGui::GetIO();
    float scale = window_
                      ? static_cast<float>(window_->width()) / std::max(1, window_->drawableWidth())
                      : 1.0f;
    Vector2 p = input->mousePosition();
    io.MousePos =
        input->mousePresent()
            ? ImVec2(p.x * scale, (static_cast<float>(Screen::height(engine)) - p.y) * scale)
            : ImVec2(-FLT_MAX, -FLT_MAX);
    io.MouseDown[0] = input->GetMouseButton(MouseButton::Left);
    io.MouseDown[1] = input->GetMouseButton(MouseButton::Right);
    io.MouseDown[2] = input->GetMouseButton(MouseButton::Middle);
    if (!window_) io.MouseWheel = input->mouseScrollDelta().y;
}

void UiOverlay::EndFrame() {
    ImGui::Render();
    if (window_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, window_->drawableWidth(), window_->drawableHeight());
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
}

}  // namespace ty::render_detail
