#pragma once
// Keyboard, mouse, touch and game controllers from the window's SDL events.
#include <memory>

#include "platform/input/Input.h"

namespace ty {

class SdlEventSource;

// The source (the desktop window) must outlive the backend. Polling the backend pumps
// the source's events.
std::unique_ptr<InputBackend> MakeSdlInputBackend(SdlEventSource& events);

}  // namespace ty
