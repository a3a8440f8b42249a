#pragma once
// Typing into the focused input field from the desktop window: the window's
// text events become UiSystem::SubmitText, and Backspace, Enter and Escape
// become SubmitKey, while a field has focus.
namespace ty {

class UiSystem;
class Window;

// Both must outlive the connection; returns the id for Window::RemoveEventListener.
int ConnectTextInput(Window& window, UiSystem& ui);

}  // namespace ty
