#include "app/ReplayWindow.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/Session.h"
#include "content/Replays.h"
#include "platform/render/Window.h"

namespace ty::app {

int WatchReplayInWindow(const std::string& file, const std::optional<std::string>& dataDir,
                        std::ostream& err) {
    SessionOptions so;
    so.dataDir = dataDir;
    so.headless = false;
    Session session(so);
    if (!session.ok()) {
        err << "tumbleyard: " << session.error() << "\n";
        return 1;
    }
    Engine& engine = session.engine();
    std::string why;
    if (!content::WatchReplay(engine, file, why)) {
        err << "tumbleyard: " << why << "\n";
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // Leaving the replay (Esc, EXIT) ends the command: there is no run to go back to.
    while (!engine.quitRequested() && !session.window()->quitRequested()) {
        if (!content::WatchingReplay()) break;
        const auto now = Clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        engine.Frame(std::min(dt, 0.1));
        session.HandleWindowKeys();
        // A replay needs no more than the screen's pace.
        std::this_thread::sleep_until(now + std::chrono::milliseconds(8));
    }
    engine.Quit();
    return 0;
}

}  // namespace ty::app
