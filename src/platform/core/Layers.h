#pragma once
// Named layers (0..31). The table is fixed for the game, so names resolve the
// same everywhere; physics keeps the collision matrix between them.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace ty {

namespace Layers {
inline constexpr int Count = 32;
// -1 for an unknown name.
int NameToLayer(std::string_view name);
// "" for an unnamed layer.
std::string_view LayerToName(int layer);
}  // namespace Layers

struct LayerMask {
    uint32_t value = 0;
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t v) : value(v) {}
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
    }
};

}  // namespace ty
