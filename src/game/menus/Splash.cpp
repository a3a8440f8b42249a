#include "game/menus/Splash.h"

namespace ty {

Routine Splash::LoadMenu() {
    co_await WaitSeconds{kSeconds};
    engine().LoadScene("MainMenu");
}

}  // namespace ty
