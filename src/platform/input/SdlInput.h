#pragma once
// Keyboard, mouse, touch and game controllers from the window's SDL events.
#include <memory>

#include "platform/input/Input.h"

namespace ty {

class Window;

// The window must outlive the backend. Polling the backend pumps the window's events.
std::unique_ptr<InputBackend> MakeSdlInputBackend(Window& window);

}  // namespace ty
