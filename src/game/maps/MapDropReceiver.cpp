#include "game/maps/MapDropReceiver.h"

#include "game/maps/MapImport.h"
#include "platform/input/Input.h"

namespace ty {

void MapDropReceiver::Update() {
    Input* input = engine().GetSystem<Input>();
    if (!input) return;
    // Several files at once: each is imported; the last good one is what plays.
    for (const std::string& path : input->TakeDroppedFiles())
        OpenSharedMap(engine(), path, knownScenes);
}

}  // namespace ty
