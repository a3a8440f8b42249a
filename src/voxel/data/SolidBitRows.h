#pragma once
// The solid cells of a grid as bit rows, one set per axis, so that the mesher
// finds faces a word at a time. For axis d, with u = (d + 1) % 3 and
// v = (d + 2) % 3, row (s, j) holds over u the cells with x[d] = s and x[v] = j:
// bit i of the row says whether the cell with x[u] = i is solid.
//
// The rows are a handle like NativeArray: copies share the words, and the owner
// frees them with Dispose().
#include <cstdint>
#include <span>

#include "platform/core/math/Vector.h"
#include "platform/jobs/NativeArray.h"
#include "voxel/data/Voxel.h"

namespace ty {

class SolidBitRows {
public:
    static constexpr int Words(int bits) { return (bits + 63) / 64; }

    // Not created.
    SolidBitRows() = default;
    // Allocates the rows of a grid of `size`, all cells empty.
    explicit SolidBitRows(Vector3Int size);

    bool IsCreated() const { return bits.IsCreated(); }
    Vector3Int Size() const { return size_; }
    // Rows of axis d, row (s, j) at (s * size[v] + j) * WordsPerRow(d).
    const uint64_t* Rows(int d) const { return bits.Data() + offset_[d]; }
    int WordsPerRow(int d) const { return words_[d]; }

    // Every row from `cells` (size() cells in To1D order).
    void Build(std::span<const Voxel> cells);
    void ClearCell(int x, int y, int z) {
        const int p[3] = {x, y, z};
        const int s[3] = {size_.x, size_.y, size_.z};
        uint64_t* w = bits.Data();
        for (int d = 0; d < 3; ++d) {
            const int u = d == 2 ? 0 : d + 1, v = d == 0 ? 2 : d - 1;
            w[offset_[d] + (p[d] * s[v] + p[v]) * words_[d] + (p[u] >> 6)] &=
                ~(uint64_t{1} << (p[u] & 63));
        }
    }
    // `other` has this one's size.
    void CopyFrom(const SolidBitRows& other) const;
    // Same size and same bits.
    bool SameBits(const SolidBitRows& other) const;
    // Harmless when repeated or never created.
    void Dispose() { bits.Dispose(); }

    NativeArray<uint64_t> bits;

private:
    Vector3Int size_;
    int offset_[3] = {0, 0, 0};
    int words_[3] = {0, 0, 0};
};

}  // namespace ty
