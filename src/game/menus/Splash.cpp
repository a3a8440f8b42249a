/*
 * Waits in a coroutine, then loads the menu directly through the engine.
 */
#include "game/menus/Splash.h"

namespace ty {

Ref<Splash> Splash::instance;

Routine Splash::LoadMenu() {
    co_await WaitSeconds{kSeconds};
    engine().LoadScene("MainMenu");
}

}  // namespace ty
