/*
 * Translates between layer names and indices through one fixed table, and builds bit masks from
 * lists of names.
 */
#include "platform/core/Layers.h"

namespace ty {
namespace {
constexpr std::string_view kNames[Layers::Count] = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
    "Ragdoll", "EnemyRagdoll", "Car", "Selected", "Editor", "Spawner", "Trigger", "Fragment",
    "Character",
};
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (kNames[i] == name) return i;
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    return layer >= 0 && layer < Count ? kNames[layer] : std::string_view{};
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (auto n : names) {
        int l = Layers::NameToLayer(n);
        // Unknown names are skipped rather than shifting by -1. For example, "Water" (4) and "UI"
        // (5) give 0x10 | 0x20 = 0x30.
        if (l >= 0) m.value |= 1u << l;
    }
    return m;
}

}  // namespace ty
