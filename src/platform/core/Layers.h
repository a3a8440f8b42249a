#pragma once
// Named layers (0..31). The engine names the reserved layers below
// Layers::FirstGameLayer ("Default", "TransparentFX", "Ignore Raycast", "Water",
// "UI"); the game names the rest on each engine before it builds a scene, so the
// platform knows no game layer. Physics keeps the collision matrix between them.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ty {

namespace Layers {
inline constexpr int Count = 32;
inline constexpr int FirstGameLayer = 8;
}  // namespace Layers

struct LayerMask {
    uint32_t value = 0;
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t v) : value(v) {}
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
    }
    // This mask less one layer; an unknown layer (-1) leaves it as it is.
    constexpr LayerMask Without(int layer) const {
        return layer >= 0 && layer < 32 ? LayerMask(value & ~(1u << layer)) : *this;
    }
};

// One engine's layer names. Main thread only.
class LayerNames {
public:
    LayerNames();

    // Names a game layer (FirstGameLayer..31). Naming it again with the same name does
    // nothing; a reserved or taken layer, or a name already given to another, is misuse.
    void Register(int layer, std::string_view name);
    // -1 for an unknown name.
    int NameToLayer(std::string_view name) const;
    // "" for an unnamed layer.
    std::string_view LayerToName(int layer) const;
    // Unknown names add nothing.
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;

private:
    std::array<std::string, Layers::Count> names_;
};

}  // namespace ty
