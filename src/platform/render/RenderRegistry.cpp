#include "platform/render/RenderRegistry.h"

#include "platform/core/Engine.h"

namespace ty::render_detail {

RenderRegistry& RenderRegistry::Of(Engine& engine) { return engine.State<RenderRegistry>(); }
const RenderRegistry* RenderRegistry::Find(const Engine& engine) {
    return engine.FindState<RenderRegistry>();
}

}  // namespace ty::render_detail
