#pragma once
// One cell of a voxel grid: three bytes, scanned linearly by the voxel jobs.
#include <cstdint>

namespace ty {

struct Voxel {
    // Index into the grid's palette.
    uint8_t color = 0;
    // Non-zero = solid.
    uint8_t active = 0;
    // 0 in grids. In a mesher's face mask: 1 = the solid cell is on the + side
    // (face looks towards -axis), 2 = on the - side (face looks towards +axis).
    uint8_t normal = 0;

    constexpr Voxel() = default;
    constexpr Voxel(uint8_t color_, uint8_t active_) : color(color_), active(active_) {}
    constexpr Voxel(uint8_t color_, uint8_t active_, uint8_t normal_)
        : color(color_), active(active_), normal(normal_) {}

    constexpr bool IsSolid() const { return active != 0; }
    // Same colour and solidity, normal cleared.
    constexpr Voxel CreateCopy() const { return Voxel(color, active); }
    // Colour and normal bytes equal and both solid or both empty.
    constexpr bool Equals(const Voxel& o) const {
        return color == o.color && (active != 0) == (o.active != 0) && normal == o.normal;
    }
};
static_assert(sizeof(Voxel) == 3, "voxel jobs rely on three-byte cells");

inline constexpr Voxel emptyVoxel{};

}  // namespace ty
