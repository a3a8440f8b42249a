#include "game/weapons/DuckTally.h"

#include <memory>

#include "platform/core/Core.h"

namespace ty {

DuckTally& DuckTally::Ensure(Engine& engine) {
    if (auto* s = engine.GetSystem<DuckTally>()) return *s;
    return *engine.AddSystem(std::make_unique<DuckTally>());
}

DuckTally* DuckTally::Of(const Component& c) { return c.engine().GetSystem<DuckTally>(); }

}  // namespace ty
