#pragma once
// Feeds the interface from the input system: the mouse as kMousePointerId
// (down while the left button is held, with the wheel), and every finger
// except touch 0, which on the desktop is the mouse again. Install Input
// before UiSystem so the pointers are those of the current frame.
#include "platform/ui/UiSystem.h"

namespace ty {

class Input;

// `input` must outlive the interface system.
UiSystem::PointerSource PointerSourceFrom(const Input& input);

}  // namespace ty
