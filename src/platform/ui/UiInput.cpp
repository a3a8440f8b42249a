/*
 * Builds a callback that appends the mouse and then the touches to the list it is given, reading
 * the input anew on each call.
 */
#include "platform/ui/UiInput.h"

#include "platform/input/Input.h"

namespace ty {

UiSystem::PointerSource PointerSourceFrom(const Input& input) {
    return [&input](std::vector<UiPointer>& out) {
        if (input.mousePresent())
            out.push_back(UiPointer{kMousePointerId, input.mousePosition(),
                                    input.GetMouseButton(MouseButton::Left),
                                    input.mouseScrollDelta().y});
        for (const Touch& t : input.touches()) {
            if (t.fingerId == 0) continue;
            // A finished touch is still reported, with down false, so its release arrives together
            // with a position.
            bool down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
            out.push_back(UiPointer{t.fingerId, t.position, down, 0});
        }
    };
}

}  // namespace ty
