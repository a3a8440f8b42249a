#include "platform/core/Layers.h"

#include "platform/core/Assert.h"

namespace ty {

LayerNames::LayerNames() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

void LayerNames::Register(int layer, std::string_view name) {
    TY_ASSERT(layer >= Layers::FirstGameLayer && layer < Layers::Count,
              "game layers are 8..31; the ones below belong to the engine");
    TY_ASSERT(!name.empty(), "a layer needs a name");
    if (names_[static_cast<size_t>(layer)] == name) return;
    TY_ASSERT(names_[static_cast<size_t>(layer)].empty(),
              "this layer already has another name; pick a free layer");
    TY_ASSERT(NameToLayer(name) < 0, "this name is already another layer's");
    names_[static_cast<size_t>(layer)] = std::string(name);
}

int LayerNames::NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < Layers::Count; ++i)
        if (names_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string_view LayerNames::LayerToName(int layer) const {
    return layer >= 0 && layer < Layers::Count
               ? std::string_view(names_[static_cast<size_t>(layer)])
               : std::string_view{};
}

LayerMask LayerNames::GetMask(std::initializer_list<std::string_view> names) const {
    LayerMask m;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0) m.value |= 1u << l;
    }
    return m;
}

}  // namespace ty
