/*
 * Passes typed text and three editing keys from the window's SDL events to the UiSystem, and drops
 * them while it wants no text.
 */
#include "platform/ui/UiTextInput.h"

#include <SDL2/SDL.h>

#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"

namespace ty {

int ConnectTextInput(Window& window, UiSystem& ui) {
    return window.AddEventListener([&ui](const SDL_Event& e) {
        if (!ui.wantsTextInput()) return;
        if (e.type == SDL_TEXTINPUT) {
            // SDL puts composed UTF-8 here, so characters come from text events, while key-downs
            // supply editing keys, including the repeats of a held Backspace.
            ui.SubmitText(e.text.text);
        } else if (e.type == SDL_KEYDOWN) {
            switch (e.key.keysym.sym) {
                case SDLK_BACKSPACE:
                    ui.SubmitKey(UiKey::Backspace);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    ui.SubmitKey(UiKey::Enter);
                    break;
                case SDLK_ESCAPE:
                    ui.SubmitKey(UiKey::Escape);
                    break;
                default:
                    break;
            }
        }
    });
}

}  // namespace ty
