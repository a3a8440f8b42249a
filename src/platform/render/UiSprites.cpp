#include "platform/render/UiSprites.h"

#include "platform/core/Engine.h"

namespace ty {

UiSprites& UiSprites::Of(Engine& engine) { return engine.State<UiSprites>(); }

void UiSprites::Set(const std::string& name, RgbaImage image) {
    Entry& e = entries_[name];
    e.image = std::move(image);
    e.version = nextVersion_++;
}

const UiSprites::Entry* UiSprites::Find(std::string_view name) const {
    auto it = entries_.find(std::string(name));
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace ty
